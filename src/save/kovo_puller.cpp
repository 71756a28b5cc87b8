/*
 * Asks the library for the pull once, when the component starts.
 */
#include "save/kovo_puller.h"

#include "save/kovo.h"

namespace Halvory::Kovo {

void KovoPuller::Start() { Kovo::Pull(-1); }

}  // namespace Halvory::Kovo
