#include "world/clOBJECTSTATEMGR.h"

clOBJECTSTATEMGR& GetObjectStateManager() {
    static clOBJECTSTATEMGR manager;
    return manager;
}
