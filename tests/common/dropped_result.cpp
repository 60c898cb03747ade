// Must not build: the caller drops a result it has to look at. The build of the tests
// compiles it once for each kind and expects the compiler to refuse.

#include "common/result.h"

namespace {

dunefold::Status Save() { return {}; }
dunefold::Result<int> Count() { return 1; }

}  // namespace

void DropsIt() {
#if defined(DROP_STATUS)
  Save();
#elif defined(DROP_RESULT)
  Count();
#endif
}
