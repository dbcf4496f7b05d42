/*
 * Fills a class registry with the game classes, pairing each C++ type with the dotted name under
 * which it can be looked up at run time. The names added here all start with
 * "com.lorvane.data.games."; the module games come in through `registerModuleGames`.
 */
#include "src/data/games/Games.hpp"

#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/AbstractGameRoot.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/BtnCustom.hpp"
#include "src/data/games/BtnDone1.hpp"
#include "src/data/games/BtnDone2.hpp"
#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/data/games/Done_btn.hpp"
#include "src/data/games/GameCardMatching.hpp"
#include "src/data/games/GameCardMatchingVersion2.hpp"
#include "src/data/games/GameCheckAll.hpp"
#include "src/data/games/GameClick.hpp"
#include "src/data/games/GameClickToHear.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/data/games/GamePuzzle.hpp"
#include "src/data/games/GamePuzzleClick.hpp"
#include "src/data/games/TextQueue.hpp"
#include "src/data/games/GameRoot.hpp"
#include "src/data/games/GameChoiceClass.hpp"
#include "src/data/games/GameMultiChoice.hpp"
#include "src/data/games/TextInput.hpp"
#include "src/data/games/GE_02_07_G001.hpp"
#include "src/data/games/GameSequencing.hpp"
#include "src/data/games/GameSingleChoice.hpp"
#include "src/data/games/ModuleGames.hpp"
#include "src/data/games/GameTextClick.hpp"
#include "src/data/games/congratulationsMC.hpp"
#include "src/data/games/GameDragSequencing.hpp"
#include "src/data/games/GameChoice.hpp"
#include "src/data/games/GameMultiChoiceV2.hpp"
#include "src/data/games/GameSelectError.hpp"
#include "src/data/games/GameClickEnterText.hpp"
#include "src/data/games/GameSentenceClick.hpp"

namespace lorvane::data::games {

// The registry is borrowed for the call, and nothing is kept here. A new class needs its header
// above and an `add` line here; without that line it still compiles, but this function does not
// make it known by name.
void registerClasses(rt::ClassRegistry& registry) {
    // The compiler does not check the string against the type: a misspelt name still builds and
    // shows up only when something looks the class up.
    registry.add<AbstractGameRoot>("com.lorvane.data.games.AbstractGameRoot");
    registry.add<GameRoot>("com.lorvane.data.games.GameRoot");
    registry.add<GameDrag>("com.lorvane.data.games.GameDrag");
    registry.add<GameCardMatching>("com.lorvane.data.games.GameCardMatching");
    registry.add<GameCardMatchingVersion2>("com.lorvane.data.games.GameCardMatchingVersion2");
    registry.add<GameClick>("com.lorvane.data.games.GameClick");
    registry.add<GameCheckAll>("com.lorvane.data.games.GameCheckAll");
    registry.add<GameClickToHear>("com.lorvane.data.games.GameClickToHear");
    registry.add<GamePuzzle>("com.lorvane.data.games.GamePuzzle");
    registry.add<GamePuzzleClick>("com.lorvane.data.games.GamePuzzleClick");
    registry.add<TextQueue>("com.lorvane.data.games.TextQueue");
    registry.add<GameSequencing>("com.lorvane.data.games.GameSequencing");
    registry.add<GameChoiceClass>("com.lorvane.data.games.GameChoiceClass");
    // This type derives from `GameChoiceClass`, which has its own entry, so both can be looked up
    // by name.
    registry.add<GameSingleChoice>("com.lorvane.data.games.GameSingleChoice");
    registry.add<GameMultiChoice>("com.lorvane.data.games.GameMultiChoice");
    registry.add<TextInput>("com.lorvane.data.games.TextInput");
    registry.add<AnswerMessage>("com.lorvane.data.games.AnswerMessage");
    // The string keeps the exact spelling of the class, underscore and lower case included;
    // "DoneBtn" would be a different name.
    registry.add<Done_btn>("com.lorvane.data.games.Done_btn");
    registry.add<BtnCustom>("com.lorvane.data.games.BtnCustom");
    registry.add<ButtonMultiChoice>("com.lorvane.data.games.ButtonMultiChoice");
    // This class has no header of its own name among the includes; its declaration arrives through
    // one of the others.
    registry.add<BtnContinue>("com.lorvane.data.games.BtnContinue");
    registry.add<BtnDone1>("com.lorvane.data.games.BtnDone1");
    registry.add<BtnDone2>("com.lorvane.data.games.BtnDone2");
    // The same registry is passed on, so the module games land beside the classes added here.
    registerModuleGames(registry);
    registry.add<GameTextClick>("com.lorvane.data.games.GameTextClick");
    registry.add<congratulationsMC>("com.lorvane.data.games.congratulationsMC");
    registry.add<GameDragSequencing>("com.lorvane.data.games.GameDragSequencing");
    registry.add<GameChoice>("com.lorvane.data.games.GameChoice");
    registry.add<GameMultiChoiceV2>("com.lorvane.data.games.GameMultiChoiceV2");
    registry.add<GameSelectError>("com.lorvane.data.games.GameSelectError");
    registry.add<GameClickEnterText>("com.lorvane.data.games.GameClickEnterText");
    registry.add<GameSentenceClick>("com.lorvane.data.games.GameSentenceClick");
}

}  // namespace lorvane::data::games
