// What the production made of a document's records (ProductionRecords) on the store's executor as
// the bundle was read, so that making the document current costs the main thread no decoding. The
// production's own type derives from it; the project only carries it, from the read to the
// document's first use by the production. Made on the executor, then handed to the main thread.
#pragma once

#include "Platform/Runtime/CancellationToken.h"
#include "Project/ProductionRecords.h"

#include <functional>
#include <memory>

namespace tessaroy::project {

class PreparedProduction {
public:
    // Nothing once `cancel` is cancelled. Runs on the store's executor.
    using Preparer = std::function<std::shared_ptr<PreparedProduction>(
        const ProductionRecords& records, const platform::CancellationToken& cancel)>;

    virtual ~PreparedProduction() = default;
};

} // namespace tessaroy::project
