// What the real window does when the world around it goes away: the display
// connection lost, or a signal to stop.
#pragma once

namespace pf {

// Once the display is open: losing the X connection ends the program at
// once with a one-line message. Xlib's own handler calls exit(), whose
// teardown (static destructors, SDL's exit handlers) reaches into the dead
// connection again and can spin for ever; nothing is left to save by then,
// since the save file is only ever replaced whole.
void endProgramOnDisplayLoss();

// SIGHUP joins SIGINT and SIGTERM (which SDL turns into a close request):
// every loop of the game then ends as if the window had been closed.
void treatHangupAsClose();

}  // namespace pf
