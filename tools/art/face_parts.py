"""The blinking eyes and the talking mouth of the module characters, as package symbol lines.

The eyes blink by their labels "open" and "close"; the mouth's four labels are the shapes the karaoke
speaks with. Each frame holds one drawing, given as shape figures."""


def eyes_symbol(cls, open_eyes, shut_eyes):
    return [f'  <symbol class="{cls}" code="com.lorvane.utils.BlinkEyes" frames="2">',
            '    <label frame="1" name="open"/><label frame="2" name="close"/>',
            '    <action frame="1">stop</action>',
            f'    <child frames="1"><shape>{open_eyes}</shape></child>',
            f'    <child frames="2"><shape>{shut_eyes}</shape></child>',
            '  </symbol>']


def mouth_symbol(cls, default, wide, little, closed):
    return [f'  <symbol class="{cls}" frames="4">',
            '    <label frame="1" name="default"/><label frame="2" name="wide"/><label frame="3" name="little"/><label frame="4" name="closed"/>',
            '    <action frame="1">stop</action>'] + \
           [f'    <child frames="{k}"><shape>{figures}</shape></child>' for k, figures in enumerate((default, wide, little, closed), 1)] + \
           ['  </symbol>']
