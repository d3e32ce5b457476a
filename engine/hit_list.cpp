/*
 * Moves the gathered delta bytes to the spill file, keeping their order.
 */
#include "engine/hit_list.h"

namespace kq::engine {

void HitList::Spill() {
    spill_.Append(buffer_);
    buffer_.clear();
}

}  // namespace kq::engine
