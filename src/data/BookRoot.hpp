#pragma once
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "src/data/SymbolRoot.hpp"

namespace lorvane::data {

/// The base of editor-made book-screen symbols: the child `Author` taken off and hidden, and for each
/// frame label, in order, its frame (`bookScreen`) and the children on it (`bookScreenContains`); then
/// it stands on frame 1 with its children taken off. Pointer input on.
class BookRoot : public SymbolRoot {
    RT_OBJECT(BookRoot, SymbolRoot)

public:
    BookRoot();
    static void describe(rt::ClassBuilder<BookRoot>& b);
    void onCreate() override;

    rt::Ptr<rt::DisplayObject> Author;
    std::vector<int> bookScreen;
    std::vector<std::vector<rt::Ptr<rt::DisplayObject>>> bookScreenContains;
};

}  // namespace lorvane::data
