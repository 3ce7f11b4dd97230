#include "session.h"

namespace app {

Session::Session(AppPaths paths, Dialogue &dialogue)
    : m_paths(std::move(paths))
    , m_dialogue(dialogue)
{
}

tickets::TicketListing &Session::listing()
{
    Q_ASSERT(m_listing);
    return *m_listing;
}

} // namespace app
