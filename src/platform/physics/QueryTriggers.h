#pragma once

namespace sky {

// Whether a query reports trigger colliders. Queries ignore them unless asked.
enum class QueryTriggers { Ignore, Collide };

} // namespace sky
