#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/load/ClassRegistry.hpp"

namespace lorvane::display {

/// The editor-drawn word box that a link word of a lesson text opens: a child clip `popObj` holding
/// `box` (the text field `txt` and the frame clip `boxmc`), the speaker `speaker`, the close button
/// `closeBtn` and the background `bg`. It fills itself from a text id and grows with its text: three
/// to six lines make the background and the frame 29 points taller per line beyond two; seven or more
/// turn it into a panel across the stage at (0, 51). The close button takes `popObj` out of the box.
///
///     auto box = std::static_pointer_cast<PopUpBoxMc>(FillText::popUpBoxFactory());
///     box->setTextField("GE_02_07_009");     // the explanation of the link word
///     box->setSpeakerAudio("GE_02_07_009");  // and its sound
///     if (box->pointSet) ... centre it ...
///     utils::PopUpBox::showPop(box);
class PopUpBoxMc : public rt::Clip {
    RT_OBJECT(PopUpBoxMc, rt::Clip)

public:
    static constexpr const char* CLASS = "com.lorvane.display.PopUpBoxMc";
    /// Points a line adds to the box beyond two lines.
    static constexpr double LINE_GROWTH = 29;

    /// Registers the code classes of the word box's symbols: the box, the close button and the speaker.
    static void registerClasses(rt::ClassRegistry& registry);
    /// Registers them in the app's registry and lets the language texts' link words open the box, made
    /// from the loaded packages' symbol of `CLASS`.
    static void install();

    static void describe(rt::ClassBuilder<PopUpBoxMc>& b);
    void onCreate() override;

    /// Fills the explanation of the text id into `box.txt` and sizes the box to it (write-only by name:
    /// "textField").
    void setTextField(const std::string& id);
    /// The speaker's sound (write-only by name: "speakerAudio").
    void setSpeakerAudio(const rt::Value& audio);

    /// The `popObj` child.
    rt::Ptr<rt::Container> mc;
    /// True until the box has become the full-width panel: its opener centres it only while it is true.
    bool pointSet = true;
};

}  // namespace lorvane::display
