/*
 * Looks up decoded arguments; lower_bound finds the first to arrive, as a multimap keeps equal
 * keys in insertion order.
 */
#include "tests/server/RecordedRequest.h"

namespace testserver {

bool RecordedRequest::has(const std::string& name) const { return args.find(name) != args.end(); }

std::string RecordedRequest::arg(const std::string& name) const {
    auto it = args.lower_bound(name);
    return it == args.end() || it->first != name ? std::string() : it->second;
}

}  // namespace testserver
