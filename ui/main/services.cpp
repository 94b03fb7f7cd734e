#include "ui/main/services.h"

namespace tarvo {

MainServiceTable MainServices;

} // namespace tarvo
