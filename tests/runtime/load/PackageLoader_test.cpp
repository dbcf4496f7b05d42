/*
 * Checks how package files become classes and objects: a loader parses the XML, puts its symbols
 * into a class domain, builds the main object and reports events on its load info. Most cases go
 * through LoadTest::load, which runs one load to its end and returns the events, while Probe
 * writes to the shared journal what an object sees during construction. Later parts cover domain
 * lookup, shared drawings and timelines, editor fields, error texts, nesting limits, the top-level
 * package, and sound and image classes. Class names are found through ClassRegistry::main() and
 * ClassDomain::main(), so code classes must be registered before a package naming them is loaded.
 */
#include "runtime/load/PackageLoader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/text/TextFormat.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/Package.hpp"
#include "tests/runtime/load/TempAppFolder.hpp"

namespace rt {
namespace {

// The list is a static local, made on first use and then kept for the whole run; LoadTest's
// constructor empties it so that one test doesn't see the lines of another.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A code class that notes what it sees while it is constructed.
class Probe : public Container {
    RT_OBJECT(Probe, Container)

public:
    // Writes down the state at the moment of construction: the children of frame 1 are already
    // there, while the editor field "speed" still reads undefined because fields are set after
    // this call.
    void onCreate() override {
        journal().push_back("onCreate " + className() + " children=" + std::to_string(numChildren()) +
                            " field=" + get("speed").debugString() + " onStage=" + (stage() ? "yes" : "no"));
        addEventListener(Event::ADDED_TO_STAGE, listener<Event>([this](Event& e) {
            // The target is compared with this object so that an event meant for some other object
            // adds no line.
            if (e.target().get() == this) journal().push_back("addedToStage " + className());
        }));
        // The main object is made before its load reports complete, so a listener added here still
        // hears it. The result is tested first, and a Probe without load info skips the step.
        if (auto info = LoadInfo::of(*this))
            info->addEventListener(Event::COMPLETE, listener<Event>([this](Event&) {
                journal().push_back("package complete seen by " + className());
            }));
    }
};

// Gives each test its own app folder, an empty journal and Probe registered under the name that
// the packages' code attributes use.
class LoadTest : public ::testing::Test {
protected:
    // The folder takes the name of the running test, which GoogleTest already knows when the
    // fixture is constructed.
    LoadTest() : app(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        journal().clear();
        ClassRegistry::main().add<Probe>("test.Probe");
    }

    // Loads `address` into `domain` and runs the loop until the load is over; returns the event log.
    std::vector<std::string> load(const Ptr<PackageLoader>& loader, const std::string& address, Ptr<ClassDomain> domain = nullptr) {
        // The listeners below write into this local by reference, which is why they must all be
        // gone before the function returns.
        std::vector<std::string> log;
        auto& info = *loader->loadInfo();
        for (const char* type : {Event::OPEN, Event::INIT, Event::COMPLETE, ProgressEvent::PROGRESS})
            info.addEventListener(type, listener<Event>([&log](Event& e) { log.push_back(e.type()); }));
        info.addEventListener(IOErrorEvent::IO_ERROR, listener<IOErrorEvent>([&log](IOErrorEvent& e) { log.push_back("ioError " + e.text); }));
        // With no domain given, the loader puts the classes into a new child domain, so
        // ClassDomain::main() doesn't get them.
        loader->load(address, std::move(domain));
        EXPECT_TRUE(log.empty()) << "nothing is reported inside load";
        Loop::main().advance(0);
        // The loader can outlive this call, and a later event, such as one from another load,
        // would then write into a dead log. This also drops listeners that a Probe put on the same
        // info, which have heard complete by now.
        info.removeAllEventListeners();
        return log;
    }

    testing::TempAppFolder app;
};

// In frame 1 the board holds a and c, since b's span starts at frame 2; hence the two children
// that onCreate counts. The code attribute picks the C++ class, while the object's class name
// stays test.Board.
const char* const PIECES = R"(<package main="test.Board" frameRate="24">
  <symbol class="test.Piece" frames="1"><child name="body"><shape><rect w="10" h="10" fill="#ff0000"/></shape></child></symbol>
  <symbol class="test.Board" code="test.Probe" frames="3">
    <child name="a" symbol="test.Piece" x="5" y="6" frames="1-3"/>
    <child name="b" symbol="test.Piece" frames="2-3"/>
    <child name="c" symbol="test.Piece" frames="1" mask="a" alpha="0.5" blend="multiply"><color tint="#336699"/></child>
    <field name="speed">4</field>
  </symbol>
</package>)";

// Follows one load from its events to the finished object, then makes a second instance of a
// nested class and unloads. The order under test is children, onCreate, fields, and complete last.
TEST_F(LoadTest, RootIsMadeOnCompletionChildrenBeforeOnCreateFieldsAfter) {
    app.write("Data/Pieces.pkg", PIECES);
    auto loader = make<PackageLoader>();
    const auto log = load(loader, "Data/Pieces.pkg");
    EXPECT_EQ(log, (std::vector<std::string>{"open", "progress", "init", "complete"}));

    auto root = std::dynamic_pointer_cast<Probe>(loader->content());
    ASSERT_TRUE(root);
    // The loader is on no stage here, so neither is the root, and no addedToStage line appears
    // between the two entries.
    EXPECT_EQ(journal(), (std::vector<std::string>{"onCreate test.Board children=2 field=undefined onStage=no",
                                                   "package complete seen by test.Board"}));
    EXPECT_EQ(root->get("speed"), Value(4));
    EXPECT_TRUE(root->isRoot());
    EXPECT_EQ(root->parent().get(), loader.get());
    EXPECT_EQ(loader->loadInfo()->frameRate(), 24);
    auto a = root->getChildByName("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->x(), 5);
    // The position 5 came from the timeline, and such a placement must not count as one made by
    // code.
    EXPECT_FALSE(a->transformSetByCode());
    auto c = root->getChildByName("c");
    // The mask attribute names a sibling, and the instance gets that very object, not a copy of
    // it.
    EXPECT_EQ(c->mask(), a);
    EXPECT_EQ(c->alpha(), 0.5);
    EXPECT_EQ(c->blendMode(), BlendMode::Multiply);
    EXPECT_EQ(c->colorTransform().color(), 0x336699u);
    EXPECT_EQ(a->className(), "test.Piece");
    // A nested object knows the package its class came from, although it was never loaded by
    // itself.
    EXPECT_EQ(ClassDomain::urlOf(*a), "Data/Pieces.pkg");
    EXPECT_EQ(LoadInfo::of(*root), loader->loadInfo());

    // A new instance of an object's class comes from the object's own domain.
    auto copy = std::dynamic_pointer_cast<Container>(ClassDomain::newInstanceOf(*a));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "test.Piece");
    EXPECT_EQ(copy->numChildren(), 1);
    EXPECT_FALSE(ClassDomain::main()->hasDefinition("test.Piece")) << "a new child domain took the classes";

    loader->unload();
    EXPECT_FALSE(loader->content());
    EXPECT_EQ(loader->numChildren(), 0);
}

TEST_F(LoadTest, DomainsFallBackOnTheirParentAndKeepTheFirstDefinition) {
    app.write("One.pkg", R"(<package><symbol class="x.Shared"><field name="from">one</field></symbol></package>)");
    app.write("Two.pkg", R"(<package><symbol class="x.Shared"><field name="from">two</field></symbol>
                                    <symbol class="x.Own"/></package>)");
    auto main = ClassDomain::main();
    auto child = make<ClassDomain>(main);
    load(make<PackageLoader>(), "One.pkg", main);
    load(make<PackageLoader>(), "Two.pkg", main);
    load(make<PackageLoader>(), "Two.pkg", child);

    EXPECT_EQ(main->instantiate("x.Shared")->get("from"), Value("one")) << "first definition wins";
    // The names come in order of definition, and the refused second x.Shared adds no entry.
    EXPECT_EQ(main->names(), (std::vector<std::string>{"x.Shared", "x.Own"}));
    EXPECT_EQ(child->instantiate("x.Shared")->get("from"), Value("two")) << "own definitions come first";
    auto fresh = make<ClassDomain>(main);
    EXPECT_TRUE(fresh->hasDefinition("x.Own")) << "falls back on the parent";
    // Each instance names the domain it was made through and the package of its definition, whichever
    // domain made one of the class before.
    const struct {
        // The domains take turns on purpose: a domain or address remembered from the instance
        // before would show up as a wrong answer in the next row.
        Ptr<ClassDomain> domain;
        const char* url;
    } makers[] = {{fresh, "One.pkg"}, {main, "One.pkg"}, {fresh, "One.pkg"}, {child, "Two.pkg"}, {main, "One.pkg"}};
    std::vector<Ptr<Object>> made;
    for (const auto& m : makers) {
        made.push_back(m.domain->instantiate("x.Shared"));
        ASSERT_TRUE(made.back());
        // The domain is the one that was asked, not the one holding the definition: an instance
        // made through fresh names fresh, though its address is One.pkg from main.
        EXPECT_EQ(ClassDomain::domainOf(*made.back()), m.domain) << m.url;
        EXPECT_EQ(ClassDomain::urlOf(*made.back()), m.url);
    }
    EXPECT_FALSE(main->hasDefinition("x.Missing"));
    EXPECT_EQ(main->instantiate("x.Missing"), nullptr);

    // A class alias defined by code: found only in the domain it was defined in.
    EXPECT_TRUE(child->defineClass("com.lorvane.activities.NO_02_01", "test.Probe"));
    // The name is taken now, so a second definition is refused even when it is the same as the
    // first.
    EXPECT_FALSE(child->defineClass("com.lorvane.activities.NO_02_01", "test.Probe"));
    // An alias needs a registered code class; an unknown one is refused without an exception.
    EXPECT_FALSE(child->defineClass("y.Other", "no.such.Code"));
    auto root = child->instantiate("com.lorvane.activities.NO_02_01");
    ASSERT_TRUE(std::dynamic_pointer_cast<Probe>(root));
    EXPECT_EQ(ClassDomain::classNameOf(*root), "com.lorvane.activities.NO_02_01");
    // Lookup goes from a domain to its parent and not down to its children.
    EXPECT_FALSE(main->hasDefinition("com.lorvane.activities.NO_02_01"));
}

// A nested symbol is the class its clip's domain has under that name when the instance is made: one the
// parent domain lent is hidden, from then on, by a later package of the clip's own domain.
TEST_F(LoadTest, ANestedSymbolIsTheClassItsDomainHasWhenTheInstanceIsMade) {
    app.write("Mère.pkg", R"(<package><symbol class="n.Cœur"><field name="de">mère</field></symbol></package>)");
    app.write("Fille.pkg", R"(<package><symbol class="n.Fruit"><child name="cœur" symbol="n.Cœur"/></symbol></package>)");
    app.write("Plus.pkg", R"(<package><symbol class="n.Cœur"><field name="de">plus tard</field></symbol></package>)");
    // The child domain starts with no n.Cœur, so the fruit defined in it has to borrow the one
    // from main.
    auto child = make<ClassDomain>(ClassDomain::main());
    load(make<PackageLoader>(), "Mère.pkg", ClassDomain::main());
    load(make<PackageLoader>(), "Fille.pkg", child);
    // Builds a new fruit on each call and reads the field of its nested symbol, which tells which
    // n.Cœur was used. If a step fails it gives an undefined value, and the comparison fails
    // instead of the program.
    const auto heart = [&] {
        auto fruit = std::dynamic_pointer_cast<Container>(child->instantiate("n.Fruit"));
        auto inner = fruit ? fruit->getChildByName("cœur") : nullptr;
        return inner ? inner->get("de") : Value();
    };
    EXPECT_EQ(heart(), Value("mère"));
    // The second instance must agree with the first, also when something was kept from building
    // that one.
    EXPECT_EQ(heart(), Value("mère"));
    // The child domain had only borrowed n.Cœur, so the rule that the first definition wins
    // doesn't stop this one. From here on it hides main's.
    load(make<PackageLoader>(), "Plus.pkg", child);
    EXPECT_EQ(heart(), Value("plus tard"));
    EXPECT_EQ(heart(), Value("plus tard"));
}

// A symbol's timeline holds what it needs of its package (its lists, its drawings, the package's data):
// a clip made from it after its domain, its loader and its first clip are gone still builds every frame,
// and a drawing code copied from one of its shapes stays whole.
TEST_F(LoadTest, ATimelineKeepsWhatItNeedsAfterItsDomainIsGone) {
    app.write("Vagues.pkg", R"(<package><symbol class="v.Vague" frames="4">
  <label frame="3" name="crête"/>
  <child name="eau" frames="1-4" x="5"><shape><rect w="30" h="12" r="4" fill="#0033cc"/></shape>
    <key frame="4" x="35" tween="linear"/></child>
  <child name="écume" frames="3-4" y="2"><shape><ellipse cx="0" cy="0" r="3" fill="#ffffff"/></shape></child>
  <action frame="4">stop</action>
</symbol></package>)");
    // These two are declared outside the block because they must survive it: the timeline and a
    // copy of one drawing are all that is kept.
    std::shared_ptr<const Timeline> timeline;
    auto copy = make<Shape>();
    {
        // The domain, the loader, its package and the first clip all lose their owners at the end
        // of this block.
        auto domain = make<ClassDomain>();
        load(make<PackageLoader>(), "Vagues.pkg", domain);
        auto first = std::dynamic_pointer_cast<Clip>(domain->instantiate("v.Vague"));
        ASSERT_TRUE(first);
        timeline = first->timeline();
        copy->graphics().copyFrom(std::dynamic_pointer_cast<Shape>(first->getChildByName("eau"))->graphics());
    }
    // Memory freed by the domain is taken again and written over.
    std::vector<std::vector<std::uint8_t>> litter;
    // The sizes run from 64 to 1656 bytes in steps of 8, to fit many freed blocks. A pointer left
    // into the old package would then most likely read 0xa5 bytes and give wrong results.
    for (int i = 0; i < 2000; ++i) litter.emplace_back(64 + 8 * (i % 200), 0xa5);
    // The clip is built from the timeline alone, with no domain to ask, so all it shows must be
    // held by the timeline.
    auto clip = Clip::fromTimeline(timeline);
    clip->gotoAndStop("crête");
    EXPECT_EQ(clip->currentFrame(), 3);
    // The tween runs from x 5 in frame 1 to x 35 in frame 4, which is 10 a frame, so frame 3
    // stands at 5 + 2 * 10 = 25.
    EXPECT_DOUBLE_EQ(clip->getChildByName("eau")->x(), 25);
    ASSERT_TRUE(clip->getChildByName("écume"));
    // A radius of 3 around the origin spans -3 to 3, and the placement at y 2 moves the top edge
    // to -1.
    EXPECT_EQ(clip->getChildByName("écume")->getBounds(clip.get()), (Rectangle{-3, -1, 6, 6}));
    EXPECT_EQ(clip->getChildByName("eau")->getBounds(clip.get()), (Rectangle{25, 0, 30, 12}));
    // The frame's stop action runs on arrival and wins over the play that was asked for.
    clip->gotoAndPlay(4);
    EXPECT_FALSE(clip->isPlaying()) << "frame 4 stops";
    EXPECT_DOUBLE_EQ(clip->getChildByName("eau")->x(), 35);
    // Lets go of the last holders of the timeline, so that the copied drawing has to stand on its
    // own.
    timeline.reset();
    clip.reset();
    // Both the old blocks and new ones get another pattern, so memory freed with the timeline is
    // likely to be overwritten too.
    for (auto& l : litter) l.assign(l.size(), 0x5a);
    for (int i = 0; i < 2000; ++i) litter.emplace_back(64 + 8 * (i % 200), 0x5a);
    // The copy starts at 0, not at the 5 of the placement, since position belongs to the shape and
    // not to its drawing.
    EXPECT_EQ(copy->graphics().bounds(), (Rectangle{0, 0, 30, 12}));
    ASSERT_EQ(copy->graphics().commands().size(), 13u);
    EXPECT_EQ(copy->graphics().commands()[1].v[0], 0x0033cc) << "its fill";
    // Adding to the copy must work after its source is gone; the line to (60, 40) widens the
    // bounds from 30 by 12.
    copy->graphics().lineTo(60, 40);
    EXPECT_EQ(copy->graphics().bounds(), (Rectangle{0, 0, 60, 40}));
}

// Instances of a symbol share the drawing its shapes were given once; drawing on one instance's shape, or
// clearing it, shows in no other instance, made before or after.
TEST_F(LoadTest, InstancesShareTheirSymbolsDrawingsAndDrawingOnOneLeavesTheOthers) {
    app.write("Étoiles.pkg", R"(<package><symbol class="t.Étoile" frames="3">
  <child name="corps" frames="1-2"><shape><rect x="2" y="3" w="40" h="20" r="5" fill="#ffcc00" stroke="#aa5500"/>
    <path d="M0 0 L7 0 L7 7 Z" fill="#00ff00"/></shape></child>
</symbol></package>)");
    load(make<PackageLoader>(), "Étoiles.pkg", ClassDomain::main());
    const auto star = [] { return std::dynamic_pointer_cast<Clip>(ClassDomain::main()->instantiate("t.Étoile")); };
    // The reference belongs to the shape the clip holds now. Changing frames can replace that
    // shape, so the drawing is asked for again on each use.
    const auto body = [](const Ptr<Clip>& clip) -> Graphics& {
        auto shape = std::dynamic_pointer_cast<Shape>(clip->getChildByName("corps"));
        EXPECT_TRUE(shape);
        return shape->graphics();
    };
    auto a = star(), b = star();
    ASSERT_TRUE(a && b);
    const Rectangle drawn = body(a).bounds();
    const std::size_t commands = body(a).commands().size();
    // The rectangle reaches from (2, 3) to (42, 23) and the path starts at (0, 0), so together
    // they span 42 by 23. The outline's width adds nothing to these bounds.
    EXPECT_EQ(drawn, (Rectangle{0, 0, 42, 23}));
    // Equal addresses prove that the list is shared; equal contents would also pass with a copy
    // for each instance.
    EXPECT_EQ(body(a).commands().data(), body(b).commands().data()) << "one command list for every instance";

    // The first change to a shared drawing must give this shape a list of its own, or the line
    // would appear in every star.
    body(a).lineStyle(1, 0);
    body(a).lineTo(300, 200);
    // Clearing is tried on a second instance because it too has to leave the shared list alone.
    body(b).clear();
    // This star is made after both changes, so it shows whether the symbol's own drawing was
    // touched.
    auto c = star();
    EXPECT_EQ(body(a).bounds(), (Rectangle{0, 0, 300, 200}));
    EXPECT_TRUE(body(b).empty());
    for (const auto& other : {c, star()}) {
        EXPECT_EQ(body(other).bounds(), drawn);
        EXPECT_EQ(body(other).commands().size(), commands);
    }
    // A shape made again when its span is entered again shows the symbol's drawing, not the dropped one's.
    a->gotoAndStop(3);
    // The child's span is frames 1 to 2, so frame 3 removed the shape and coming back makes a new
    // one without the added line.
    a->gotoAndStop(1);
    EXPECT_EQ(body(a).bounds(), drawn);
    EXPECT_EQ(body(a).commands().size(), commands);
}

// Covers each field type and the guess made when none is given: "false" becomes a boolean and "12"
// a number, while type "text" keeps "12" as a string.
TEST_F(LoadTest, EditorFieldsOfEveryType) {
    app.write("F.pkg", R"(<package main="f.Host"><symbol class="f.Part"/>
  <symbol class="f.Host">
    <child name="part" symbol="f.Part"/>
    <field name="n" type="number">-2.5</field>
    <field name="t">hello</field>
    <field name="guessed">false</field>
    <field name="count">12</field>
    <field name="code" type="text">12</field>
    <field name="yes" type="bool">true</field>
    <field name="list" type="list"><item type="number">1</item><item>two</item></field>
    <field name="obj" type="object"><item name="k" type="bool">false</item></field>
    <field name="pt" type="point" x="3" y="4"/>
    <field name="col" type="color">#00ff80</field>
    <field name="ref" type="child">part</field>
    <field name="gone" type="child">nothing</field>
    <field name="fmt" type="format" font="DefaultFont" size="20"/>
    <field name="fx" type="filters"><glow color="#ffff00" blurX="8"/></field>
    <field name="cls" type="class">f.Part</field>
    <field name="op" type="op">gotoNextSlide</field>
  </symbol></package>)");
    auto loader = make<PackageLoader>();
    load(loader, "F.pkg");
    auto host = std::dynamic_pointer_cast<Container>(loader->content());
    ASSERT_TRUE(host);
    EXPECT_EQ(host->get("n"), Value(-2.5));
    EXPECT_EQ(host->get("t"), Value("hello"));
    EXPECT_EQ(host->get("yes"), Value(true));
    EXPECT_EQ(host->get("guessed"), Value(false));
    EXPECT_EQ(host->get("count"), Value(12));
    EXPECT_EQ(host->get("code"), Value("12"));
    EXPECT_EQ(host->get("list").debugString(), "[1,two]");
    EXPECT_EQ(host->get("obj").debugString(), "{k:false}");
    EXPECT_EQ(host->get("pt").debugString(), "{x:3,y:4}");
    EXPECT_EQ(host->get("col"), Value(0x00ff80));
    // A field of type child holds the placed instance itself, which works because fields are set
    // once the children exist.
    EXPECT_EQ(host->get("ref").as<DisplayObject>(), host->getChildByName("part"));
    // A name that no child has gives null and doesn't fail the load.
    EXPECT_TRUE(host->get("gone").isNull());
    auto format = host->get("fmt").as<TextFormat>();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->font, "DefaultFont");
    EXPECT_EQ(format->size, 20);
    // The filters field arrives as a list, even with a single glow in it.
    auto glow = host->get("fx").asList().at(0).as<GlowFilter>();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color, 0xffff00u);
    EXPECT_EQ(glow->blurX, 8);
    // The class and op types keep the plain name as text; nothing is made or called while loading.
    EXPECT_EQ(host->get("cls"), Value("f.Part"));
    EXPECT_EQ(host->get("op"), Value("gotoNextSlide"));
}

// A code class with a property of the name an editor field sets.
class Speedy : public Container {
    RT_OBJECT(Speedy, Container)

public:
    // Makes the member reachable under the name the package uses, so setting "vitesse" writes
    // speed.
    static void describe(ClassBuilder<Speedy>& b) { b.field("vitesse", &Speedy::speed); }
    double speed = 0;
};

// An editor field sets the property of that name when the symbol's code class has one, else a dynamic field;
// which of the two goes with the class the symbol's code names at the time, also when it is registered anew.
TEST_F(LoadTest, EditorFieldsSetTheCodeClassesPropertyOrADynamicField) {
    app.write("V.pkg", R"(<package><symbol class="v.Bolide" code="test.Bolide">
    <field name="vitesse" type="number">7</field><field name="élan">ça va</field>
  </symbol></package>)");
    // The name has to be registered before the load, because an unknown code class fails the
    // package. A plain Container has no "vitesse" property.
    ClassRegistry::main().add<Container>("test.Bolide");
    load(make<PackageLoader>(), "V.pkg", ClassDomain::main());
    const auto bolide = [] { return ClassDomain::main()->instantiate("v.Bolide"); };

    auto plain = bolide();
    ASSERT_TRUE(plain);
    // Reads the dynamic fields directly, since get would not tell a property from a dynamic field.
    EXPECT_EQ(plain->fields().get("vitesse"), Value(7));
    EXPECT_EQ(plain->get("élan"), Value("ça va"));

    // The package is not loaded again; the same symbol must pick up the new class at its next
    // instance.
    ClassRegistry::main().add<Speedy>("test.Bolide");
    // The second pass checks that an instance made after the first one with this class is set the
    // same way.
    for (int i = 0; i < 2; ++i) {
        auto speedy = std::dynamic_pointer_cast<Speedy>(bolide());
        ASSERT_TRUE(speedy);
        EXPECT_EQ(speedy->speed, 7);
        EXPECT_FALSE(speedy->fields().has("vitesse")) << "the property took it";
        EXPECT_EQ(speedy->fields().get("élan"), Value("ça va"));
    }
    // Going back to a class without the property must bring the dynamic field back, so no earlier
    // choice may stick.
    ClassRegistry::main().add<Container>("test.Bolide");
    EXPECT_EQ(bolide()->fields().get("vitesse"), Value(7));
}

// Every failure must arrive as an ioError that starts with the package's address and the line of
// the faulty element. For a missing image or font the text goes on with the reason why that file
// could not be loaded.
TEST_F(LoadTest, BadPackagesGiveAnErrorNamingTheFileAndLine) {
    // The error is the start of the expected text, so messages that come from the XML parser
    // itself are compared up to the line number.
    struct Case {
        std::string xml, error;
    } cases[] = {
        {"<package>\n<symbol class='a'>\n</package>", "Bad.pkg:3: "},
        {"<package>\n  <sprite/>\n</package>", "Bad.pkg:2: unknown element <sprite> in <package>"},
        {"<package>\n<symbol class='a' code='no.such.Code'/></package>", "Bad.pkg:2: unknown code class no.such.Code"},
        {"<package main='no.Main'/>", "Bad.pkg:1: unknown main class no.Main"},
        {"<package>\n<symbol class='a' frames='2'>\n<child symbol='b' frames='1-3'/></symbol></package>",
         "Bad.pkg:3: frames \"1-3\" is not a span of 1-2"},
        // Numbers that no frame count can be.
        {"<package>\n<symbol class='a' frames='3e9'/></package>", "Bad.pkg:2: \"3e9\" is out of range (frames)"},
        {"<package>\n<symbol class='a' frames='nan'/></package>", "Bad.pkg:2: \"nan\" is out of range (frames)"},
        {"<package><symbol class='a' frames='2'>\n<child symbol='b' frames='1-inf'/></symbol></package>",
         "Bad.pkg:2: \"inf\" is out of range (frames)"},
        {"<package><symbol class='a' frames='2'>\n<child symbol='b' frames='1-5e9'/></symbol></package>",
         "Bad.pkg:2: \"5e9\" is out of range (frames)"},
        {"<package><symbol class='a' frames='2'>\n<action frame='1e10'>stop</action></symbol></package>",
         "Bad.pkg:2: \"1e10\" is out of range (frame)"},
        {"<package main='a'><symbol class='a'>\n<child symbol='nope'/></symbol></package>", "Bad.pkg:2: no symbol nope"},
        {"<package main='a'><symbol class='a'>\n<child><image ref='cow'/></child></symbol></package>", "Bad.pkg:2: no image cow"},
        {"<package>\n<image id='cow' file='art/cow.svg'/></package>", "Bad.pkg:2: missing image art/cow.svg: Cannot load \"art/cow.svg\": no such file."},
        {"<package>\n<font name='F' file='f.ttf'/></package>", "Bad.pkg:2: missing font F: Cannot load \"f.ttf\": no such file."},
        {"<package><symbol class='a'>\n<field name='n' type='number'>many</field></symbol></package>", "Bad.pkg:2: \"many\" is not a number (field)"},
        {"<package><symbol class='a'>\n<action frame='1'>jump</action></symbol></package>", "Bad.pkg:2: unknown action \"jump\""},
        {"<package><symbol class='a'>\n<child><shape/><filters><glow blur='3'/></filters></child></symbol></package>",
         "Bad.pkg:2: glow has no setting blur"},
        {"<package><symbol class='a'><child>\n<shape><path d='M0 0 Q1'/></shape></child></symbol></package>",
         "Bad.pkg:2: bad numbers for path command 'Q' at 6"},
        {"<package><symbol class='a'><child>\n<shape><path d='M0 0 A nan 1 0 0 1 5 5'/></shape></child></symbol></package>",
         "Bad.pkg:2: \"nan\" is no number, for path command 'A' at 6"},
        {"<package>\n<image id='x' file='Bad.pkg'/></package>", "Bad.pkg:2: image Bad.pkg: not a PNG or SVG image"},
        {"", "Bad.pkg:1: "},
    };
    for (const auto& c : cases) {
        // The same file is written over for each case, and a new loader with a new child domain
        // keeps classes of earlier cases out.
        app.write("Bad.pkg", c.xml);
        auto loader = make<PackageLoader>();
        const auto log = load(loader, "Bad.pkg");
        ASSERT_FALSE(log.empty()) << c.xml;
        // The last entry is compared because open and progress may come before the error: the file
        // itself was read, and what failed is its content.
        EXPECT_TRUE(log.back().starts_with("ioError " + c.error)) << log.back();
        EXPECT_FALSE(loader->content());
    }
    const auto log = load(make<PackageLoader>(), "Missing.pkg");
    // Here the file can't be read at all, so the error is the one event, without an address and
    // line in front.
    EXPECT_EQ(log, std::vector<std::string>{"ioError Cannot load \"Missing.pkg\": no such file."});
}

// A package of `count` symbols c0 nesting c1 nesting ... (c<count-1> nests nothing), named with `prefix`;
// `tail`, when given, is nested by the last one. `bottomUp` writes the innermost symbol first.
std::string chainPackage(const std::string& prefix, std::size_t count, const std::string& tail = "", bool bottomUp = false) {
    std::vector<std::string> symbols;
    for (std::size_t i = 0; i < count; ++i) {
        // With prefix "s" and count 3 this gives s0 -> s1 -> s2, and s2 nests the tail or, without
        // one, nothing.
        const std::string next = i + 1 < count ? prefix + std::to_string(i + 1) : tail;
        std::string xml = "\n<symbol class='" + prefix + std::to_string(i) + "'>";
        if (!next.empty()) xml += "<child symbol='" + next + "'/>";
        symbols.push_back(xml + "</symbol>");
    }
    if (bottomUp) std::reverse(symbols.begin(), symbols.end());
    std::string xml = "<package main='" + prefix + "0'>";
    for (const std::string& symbol : symbols) xml += symbol;
    return xml + "</package>";
}

// The limit is 100 levels: a chain of 101 fails and one of 100 loads. Both writing orders are
// tried, so the result can't depend on which symbol is defined first.
TEST_F(LoadTest, SymbolsThatNestThemselvesOrNestTooDeepFailTheLoadByName) {
    struct Case {
        std::string xml, error;
    } cases[] = {
        {"<package>\n<symbol class='Só'><child symbol='Só'/></symbol></package>", "Bad.pkg:2: symbol Só nests itself: Só -> Só"},
        {"<package>\n<symbol class='A'><child symbol='B'/></symbol>\n<symbol class='B' frames='3'>"
         "<child symbol='C' frames='3'/></symbol>\n<symbol class='C'><child symbol='A'/></symbol></package>",
         "Bad.pkg:2: symbol A nests itself: A -> B -> C -> A"},
        // The cycle is found wherever the search enters it; the chain starts where it closes.
        {"<package>\n<symbol class='top'><child symbol='A'/></symbol>\n<symbol class='A'><child symbol='B'/></symbol>"
         "\n<symbol class='B'><child><shape/></child><child symbol='A'/></symbol></package>",
         "Bad.pkg:3: symbol A nests itself: A -> B -> A"},
        {chainPackage("s", 5000), "Bad.pkg:2: symbol s0 nests symbols more than 100 levels deep: s0 -> s1 -> "},
        {chainPackage("s", 101), "Bad.pkg:2: symbol s0 nests symbols more than 100 levels deep: s0 -> s1 -> "},
        {chainPackage("s", 101, "", true), "Bad.pkg:102: symbol s0 nests symbols more than 100 levels deep: s0 -> s1"},
    };
    for (const auto& c : cases) {
        app.write("Bad.pkg", c.xml);
        auto loader = make<PackageLoader>();
        const auto log = load(loader, "Bad.pkg");
        ASSERT_FALSE(log.empty()) << c.xml.substr(0, 200);
        // The output is cut because the chain in the message can be very long, as with 5000
        // symbols.
        EXPECT_TRUE(log.back().starts_with("ioError " + c.error)) << log.back().substr(0, 300);
        EXPECT_FALSE(loader->content());
    }
    // The longest chain allowed loads and builds.
    app.write("Deep.pkg", chainPackage("d", 100));
    auto deep = make<PackageLoader>();
    EXPECT_EQ(load(deep, "Deep.pkg").back(), "complete");
    // Having content shows that the 100 levels can be built, not just that they pass the check.
    ASSERT_TRUE(deep->content());

    // Levels count through a package loaded before: 60 of its own on top of the 100 of Deep.pkg.
    app.write("OnTop.pkg", chainPackage("t", 60, "d0"));
    // Sharing Deep.pkg's domain lets t59 find d0. The chain is then 60 + 100 = 160 levels, though
    // each package alone is within the limit.
    const auto log = load(make<PackageLoader>(), "OnTop.pkg", deep->loadInfo()->domain());
    EXPECT_TRUE(log.back().starts_with("ioError OnTop.pkg:2: symbol t0 nests symbols more than 100 levels deep: t0 -> t1 -> "))
        << log.back().substr(0, 300);
    // The chain ends at the first symbol of the other package and names that package, which tells
    // the reader where the remaining levels are.
    EXPECT_TRUE(log.back().ends_with("t59 -> d0 (Deep.pkg)")) << log.back().substr(log.back().size() - 100);
}

// Each package passes its own check at load time, so the cycle has to be stopped by the depth
// limit while an instance is built.
TEST_F(LoadTest, ASymbolThatALaterPackageMakesNestItselfIsRefusedWhenBuilt) {
    // Wide.pkg's x.Inner is taken from the main domain when Mid.pkg loads; Late.pkg then gives the
    // child domain an x.Inner of its own that nests x.Outer again.
    app.write("Wide.pkg", "<package><symbol class='x.Inner'/></package>");
    app.write("Mid.pkg", "<package><symbol class='x.Outer'><child symbol='x.Inner'/></symbol></package>");
    app.write("Late.pkg", "<package>\n<symbol class='x.Inner'><child symbol='x.Outer'/></symbol></package>");
    // Both definitions of x.Inner must be able to exist side by side, hence a child domain below
    // main.
    auto child = make<ClassDomain>(ClassDomain::main());
    load(make<PackageLoader>(), "Wide.pkg", ClassDomain::main());
    load(make<PackageLoader>(), "Mid.pkg", child);
    EXPECT_EQ(load(make<PackageLoader>(), "Late.pkg", child).back(), "complete");
    // A try block is used because the text of the error is checked as well as its type.
    try {
        (void)child->instantiate("x.Outer");
        ADD_FAILURE() << "no error";
    } catch (const PackageError& e) {
        // The text is searched from the colon on, which leaves open what place the message names
        // before it. The chain repeats x.Outer because building went round the cycle until the
        // limit.
        EXPECT_TRUE(e.message().find(": symbols nest more than 100 levels deep: x.Outer -> x.Inner -> x.Outer -> ") !=
                    std::string::npos)
            << e.message().substr(0, 200);
    }
    // Building works again afterwards.
    EXPECT_TRUE(ClassDomain::main()->instantiate("x.Inner"));
}

TEST_F(LoadTest, TopLevelMainObjectIsOnTheStageWhileConstructedAndTellsItsAddress) {
    app.write("Config.ssf", "<config/>");
    app.write("Data/Games/G1.pkg", R"(<package main="g.Game"><symbol class="g.Game" code="test.Probe"/></package>)");
    auto stage = make<Stage>();
    auto loader = make<PackageLoader>();
    // Unlike a plain load, this puts the main object straight onto the stage; its parent is the
    // stage and not the loader.
    loader->loadTopLevel("Data/Games/G1.pkg", stage);
    Loop::main().advance(0);
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->content()->parent(), stage);
    // The object is on the stage while onCreate runs, yet its addedToStage event comes afterwards,
    // so a listener added in onCreate still hears it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"onCreate g.Game children=0 field=undefined onStage=yes",
                                                   "addedToStage g.Game", "package complete seen by g.Game"}));
    EXPECT_EQ(LoadInfo::topLevel()->url(), "Data/Games/G1.pkg");
    EXPECT_EQ(LoadInfo::of(*loader->content())->loaderUrl(), "Data/Games/G1.pkg");
    // A package the top-level movie loads tells its own address and the top-level one's.
    app.write("Data/Games/Part.pkg", "<package/>");
    auto part = make<PackageLoader>();
    // The top-level load has made Data/Games the base folder, so this short address finds
    // Data/Games/Part.pkg, while url() keeps it as it was given.
    part->load("Part.pkg");
    Loop::main().advance(0);
    ASSERT_TRUE(part->content());
    EXPECT_EQ(part->loadInfo()->url(), "Part.pkg");
    EXPECT_EQ(part->loadInfo()->loaderUrl(), "Data/Games/G1.pkg");
    EXPECT_EQ(Files::main().baseFolder(), "Data/Games");
    // Two steps up from Data/Games end in the app folder, where Config.ssf lies; the third step in
    // the next check leaves it.
    EXPECT_TRUE(Files::main().resolve("../../Config.ssf").ok());
    EXPECT_FALSE(Files::main().resolve("../../../Config.ssf").ok());
    // The base folder is shared state, so it is put back for whatever resolves addresses next.
    Files::main().setBaseFolder("");
}

}  // namespace
}  // namespace rt

#include "runtime/load/TopLevel.hpp"

namespace rt {
namespace {

// A missing file and a broken one both reach the callback, exactly once each, with the bare
// message and no "ioError" in front.
TEST(TopLevel, AFailedLoadHandsItsErrorText) {
    testing::TempAppFolder app("toplevel-failed");
    app.write("Broken.pkg", "<package");
    struct Case {
        const char* address;
        const char* error;
    } cases[] = {
        {"Missing.pkg", "Cannot load \"Missing.pkg\": no such file."},
        {"Broken.pkg", "Broken.pkg:1: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> failures;
        // The loader is kept in a variable so that it is still there when the loop runs the load.
        auto loader = TopLevel::start(make<Stage>(), app.root(), c.address,
                                      [&](const std::string& text) { failures.push_back(text); });
        Loop::main().advance(0);
        ASSERT_EQ(failures.size(), 1u) << c.address;
        EXPECT_TRUE(failures[0].starts_with(c.error)) << failures[0];
    }
}

// With no choice the default package is used, a module id names a package in the app folder, a
// game id one in Data/Games, and a full path is cut down to its part inside the app folder. Ids
// with a slash and paths outside give an empty address and an error text.
TEST(TopLevel, AddressOfEachHostingMode) {
    testing::TempAppFolder app("toplevel");
    app.write("Data/Games/G.pkg", "<package/>");
    const auto inside = (app.root() / "Data/Games/G.pkg").string();
    const auto outside = app.writeOutside("Other.pkg", "<package/>").string();
    struct Case {
        std::string module, game, path, address, error;
    } cases[] = {
        {"", "", "", "MobileLoader.pkg", ""},
        {"NO_02_01", "", "", "NO_02_01.pkg", ""},
        {"", "NO_02_01_G001", "", "Data/Games/NO_02_01_G001.pkg", ""},
        {"", "", inside, "Data/Games/G.pkg", ""},
        {"../NO", "", "", "", "--module takes a module id such as NO_02_01, not \"../NO\""},
        {"", "a/b", "", "", "--game takes a game id such as NO_02_01_G001, not \"a/b\""},
        {"", "", outside, "", "the package " + outside + " is not inside the app folder " + app.root().string()},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a successful call is seen to leave it empty.
        std::string error;
        EXPECT_EQ(TopLevel::address(app.root(), c.module, c.game, c.path, error), c.address);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace rt

#include "runtime/audio/Sound.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/testing/Harness.hpp"

namespace rt {
namespace {

// A WAV file of `ms` milliseconds of a quiet square wave, 16-bit mono at 44100 Hz.
std::string wavBytes(int ms) {
    // Two bytes a sample: 100 ms give 4410 samples and 8820 bytes of data. The product with 44100
    // fits in 32 bits up to 97391 ms.
    const std::uint32_t samples = 44100u * static_cast<std::uint32_t>(ms) / 1000u, data = samples * 2;
    std::string w;
    // WAV numbers are little-endian, so the low byte is written first whatever the machine's own
    // order is.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { w.push_back(static_cast<char>(v)); w.push_back(static_cast<char>(v >> 8)); };
    w += "RIFF";
    // The RIFF size leaves out its own 8 bytes: the header of 44 less 8 is 36, plus the data.
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    // Uncompressed PCM, one channel, 44100 samples a second, 88200 bytes a second, 2 bytes a
    // sample and 16 bits.
    u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
    w += "data";
    u32(data);
    // The sign changes every 50 samples, so a full wave takes 100 samples, which is 441 Hz. The
    // cast stores -2000 in two's complement.
    for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 2000 : static_cast<std::uint16_t>(-2000));
    return w;
}

TEST_F(LoadTest, SoundClassesAndBitmapClassesMakeInstancesOfTheDecodedFiles) {
    app.write("Audio/click.wav", wavBytes(100));
    app.write("art/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#f00"/></svg>)");
    // Files are named from the package's own folder, so click.wav is Audio/click.wav and the image
    // is found one level up in art.
    app.write("Audio/Common.pkg", R"(<package>
  <sound class="sfxClick" file="click.wav"/>
  <image id="dot" class="art.Dot" file="../art/dot.svg"/>
</package>)");
    load(make<PackageLoader>(), "Audio/Common.pkg", ClassDomain::main());
    auto sound = std::dynamic_pointer_cast<Sound>(ClassDomain::main()->instantiate("sfxClick"));
    ASSERT_TRUE(sound);
    // One millisecond of tolerance leaves room for rounding in the decoder.
    EXPECT_NEAR(sound->length(), 100, 1);
    EXPECT_EQ(ClassDomain::main()->getDefinition("sfxClick")->kind, Definition::Kind::Sound);
    auto dot = std::dynamic_pointer_cast<DisplayObject>(ClassDomain::main()->instantiate("art.Dot"));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->width(), 20);
    EXPECT_NE(ClassDomain::main()->instantiate("art.Dot"), dot) << "a new image each time";

    // Bitmap classes as pixels that code reads and draws into: each instance has its own.
    testing::Harness harness;
    auto red = make<Shape>();
    red->graphics().beginFill(0xff0000);
    // The square is far larger than the picture, so the written image should be covered whatever
    // scale the harness uses.
    red->graphics().drawRect(0, 0, 2000, 2000);
    harness.stage().addChild(red);
    ASSERT_TRUE(harness.writePng((Files::main().appFolder() / "art/red.png").string(), 4, 2));
    harness.stage().removeChild(red);
    app.write("art/Pics.pkg", R"(<package><image id="red" class="art.Red" file="red.png"/></package>)");
    load(make<PackageLoader>(), "art/Pics.pkg", ClassDomain::main());
    std::ifstream file(Files::main().appFolder() / "art/red.png", std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), {}};
    // The file is decoded on its own to get the expected colours, so the test doesn't depend on
    // the exact red that was written.
    const auto written = BitmapData::decodePng(png);
    ASSERT_TRUE(written);
    auto pixels = ClassDomain::main()->instantiateBitmapData("art.Red");
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 4);
    // The last pixel of a 4 by 2 picture, to check that the rows and columns are in place.
    EXPECT_EQ(pixels->getPixel32(3, 1), written->getPixel32(3, 1));
    // Paints one instance green; the next instance must still show the file's own pixel, so the
    // decoded picture may not be handed out itself.
    pixels->setPixel32(0, 0, 0xff00ff00);
    EXPECT_EQ(ClassDomain::main()->instantiateBitmapData("art.Red")->getPixel32(0, 0), written->getPixel32(0, 0));
    auto shown = std::dynamic_pointer_cast<Bitmap>(ClassDomain::main()->instantiate("art.Red"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->bitmapData()->getPixel32(0, 0), written->getPixel32(0, 0)) << "drawing into one leaves the others";
    auto svgPixels = ClassDomain::main()->instantiateBitmapData("art.Dot");
    ASSERT_TRUE(svgPixels);
    EXPECT_EQ(svgPixels->width(), 20);
    // An SVG class gives pixels too, drawn at the 20 by 10 size it declares, with #f00 as opaque
    // red.
    EXPECT_EQ(svgPixels->getPixel32(10, 5), 0xffff0000u);
    EXPECT_FALSE(ClassDomain::main()->instantiateBitmapData("sfxClick")) << "a sound is no bitmap";

    // Timeline sounds name the sound classes of the clip's domain.
    app.write("Audio/Jingle.pkg", R"(<package><symbol class="j.Jingle" frames="2">
  <sound frame="1" ref="sfxClick"/><sound frame="2" ref="sfxMissing"/></symbol></package>)");
    load(make<PackageLoader>(), "Audio/Jingle.pkg", ClassDomain::main());
    auto jingle = std::dynamic_pointer_cast<Clip>(ClassDomain::main()->instantiate("j.Jingle"));
    ASSERT_TRUE(jingle);
    jingle->gotoAndStop(2);
    // The single trace shows that sfxClick was found in the domain. A missing timeline sound is
    // reported there and the clip goes on.
    EXPECT_EQ(harness.traces(), std::vector<std::string>{"Sound: the timeline sound \"sfxMissing\" is not found"});

    app.write("Audio/Broken.pkg", R"(<package><sound class="sfxBad" file="bad.wav"/></package>)");
    // The file exists but holds no usable sound, so this tests a decoding failure and not a
    // missing file. The error names the package's line and the sound as the package writes it.
    app.write("Audio/bad.wav", "RIFF....WAVE");
    const auto log = load(make<PackageLoader>(), "Audio/Broken.pkg");
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().starts_with("ioError Audio/Broken.pkg:1: sound bad.wav: ")) << log.back();
}

}  // namespace
}  // namespace rt
