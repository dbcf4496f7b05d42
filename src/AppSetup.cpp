/*
 * Fills the main class registry and then runs the install functions of the app's parts. The names
 * come first, given here directly or added by a class's own registerClasses, and the installs
 * follow. Nothing is kept here: the effects live in the registry and in the parts themselves.
 */
#include "src/AppSetup.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/WorkFlow.hpp"
#include "src/data/LessonClasses.hpp"
#include "src/data/MobileLoaderBase.hpp"
#include "src/data/games/Games.hpp"
#include "src/data/games/gameComponent/GameComponents.hpp"
#include "src/data/games/gameComponent/NumberLine.hpp"
#include "src/data/symbols/SelfReflection.hpp"
#include "src/display/ButtonBase.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/InputWidgets.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/display/MTextField.hpp"
#include "src/display/MessageBox.hpp"
#include "src/display/MobileLoaderScreenBase.hpp"
#include "src/display/PopUpBoxMc.hpp"
#include "src/display/SubTitle.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/BlinkEyes.hpp"
#include "src/utils/SlideControl.hpp"
#include "src/utils/TalkingAvatar.hpp"
#include "src/data/symbols/Referee.hpp"
#include "src/text/WordSelector.hpp"
#include "src/text/HighlightText.hpp"
#include "src/utils/AnswerSheet.hpp"

namespace lorvane {

void installApp() {
    auto& registry = rt::ClassRegistry::main();
    // The string is the name packages use for the class. It is independent of the C++ type, so
    // renaming or moving the type must leave the string as it is.
    registry.add<display::ButtonBase>("com.lorvane.display.ButtonBase");
    registry.add<utils::TalkingAvatar>("com.lorvane.utils.TalkingAvatar");
    registry.add<utils::BlinkEyes>("com.lorvane.utils.BlinkEyes");
    display::LoadingScreen::registerClasses(registry);
    display::ControlPanel::registerClasses(registry);
    display::MTextField::registerClasses(registry);
    display::MobileLoaderScreenBase::registerClasses(registry);
    data::games::registerClasses(registry);
    data::games::gameComponent::registerClasses(registry);
    data::games::gameComponent::NumberLine::registerClasses(registry);
    data::symbols::SelfReflection::registerClasses(registry);
    data::registerLessonClasses(registry);
    data::MobileLoaderBase::registerClasses(registry);
    data::symbols::Referee::registerClasses(registry);
    text::WordSelector::registerClasses(registry);
    registry.add<text::HighlightText>("com.lorvane.text.HighlightText");
    registry.add<utils::AnswerSheet>("com.lorvane.utils.AnswerSheet");

    // A slot of Global returns null from get() until its factory is installed, so these calls have
    // to come before the first read of a singleton. ControlPanel and MobileLoaderBase appear in
    // both groups because registering names and installing are separate steps.
    media::Audio::install();
    data::MobileLoaderBase::install();
    text::TextKaraoke::install();
    text::FillText::install();
    display::SubTitle::install();
    display::ControlPanel::install();
    display::MessageBox::install();
    display::PopUpBoxMc::install();
    display::InputWidgets::install();
    WorkFlow::install();
    utils::SlideControl::install();
}

}  // namespace lorvane
