// Mesa's off-screen renderer is not installed: no context can be made.
#include "MesaFrame.h"

namespace bench {

bool MesaAvailable() { return false; }

MesaFrame::MesaFrame() {}
MesaFrame::~MesaFrame() {}
void MesaFrame::Backdrop() {}
void MesaFrame::Triangles() {}
void MesaFrame::Clear() {}
std::vector<uint16_t> MesaFrame::Pixels() { return {}; }

}  // namespace bench
