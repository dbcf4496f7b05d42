/*
 * Builds the demonstrating hand by trying class domains in order and stopping at the first that
 * yields a clip, with an empty clip as the last resort.
 */
#include "src/data/games/MouseHand.hpp"

#include "runtime/load/ClassDomain.hpp"
#include "src/Global.hpp"
#include "src/utils/Debug.hpp"

namespace lorvane::data::games {

rt::Ptr<rt::Clip> MouseHand::make(const rt::DisplayObject* host) {
    rt::Ptr<rt::Clip> hand;
    const rt::Ptr<rt::ClassDomain> own = host ? rt::ClassDomain::domainOf(*host) : nullptr;
    for (const auto& domain : {own, Global::mainDomain(), rt::ClassDomain::main()}) {
        // A null domain, as own is without a host, is skipped; a symbol that is no Clip leaves
        // hand null and the search goes on.
        if (!domain || !domain->hasDefinition(CLASS)) continue;
        hand = std::dynamic_pointer_cast<rt::Clip>(domain->instantiate(CLASS));
        if (hand) break;
    }
    if (!hand) {
        utils::Debug::traceX("<Warning> - No demonstrating hand symbol \"" + std::string(CLASS) + "\".");
        hand = rt::make<rt::Clip>();
    }
    hand->setName("mouseHand");
    hand->setVisible(false);
    hand->setMouseEnabled(false);
    hand->setMouseChildren(false);
    return hand;
}

}  // namespace lorvane::data::games
