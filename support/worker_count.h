#pragma once

namespace lorimel {

// The threads to share work among: as many as the machine runs at once, at least one and at
// most `limit` (taken as one when 0).
unsigned workerThreads(unsigned limit);

} // namespace lorimel
