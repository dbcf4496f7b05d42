/*
 * Takes an editor-made clip apart at creation, so that its labelled frames can be used as separate
 * book screens. `onCreate` walks the labels once and fills two parallel lists, which scripts read
 * through the described properties as freshly built lists.
 */
#include "src/data/BookRoot.hpp"

namespace lorvane::data {

BookRoot::BookRoot() : SymbolRoot(true) {
    setMouseEnabled(true);
    setMouseChildren(true);
}

void BookRoot::describe(rt::ClassBuilder<BookRoot>& b) {
    b.property("Author", [](BookRoot& o) { return rt::Value(o.Author); })
        .property("bookScreen", [](BookRoot& o) {
            rt::List frames(o.bookScreen.begin(), o.bookScreen.end());
            return rt::Value(std::make_shared<rt::List>(std::move(frames)));
        })
        .property("bookScreenContains", [](BookRoot& o) {
            rt::List screens;
            for (const auto& children : o.bookScreenContains) {
                rt::List list(children.begin(), children.end());
                screens.emplace_back(std::make_shared<rt::List>(std::move(list)));
            }
            return rt::Value(std::make_shared<rt::List>(std::move(screens)));
        });
}

void BookRoot::onCreate() {
    SymbolRoot::onCreate();
    if ((Author = getChildByName("Author"))) {
        Author->setVisible(false);
        removeChild(Author);
    }
    // Both lists grow in the same pass, so entry n of each belongs to label n. The children are
    // read after the jump, because they are those of the frame the clip stands on.
    for (const auto& label : currentLabels()) {
        gotoAndStop(label.frame);
        bookScreen.push_back(label.frame);
        std::vector<rt::Ptr<rt::DisplayObject>> children;
        for (int i = 0; i < numChildren(); ++i) children.push_back(getChildAt(i));
        bookScreenContains.push_back(std::move(children));
    }
    // The shared pointers in `bookScreenContains` keep the collected children alive after they
    // leave the clip.
    gotoAndStop(1);
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

}  // namespace lorvane::data
