#pragma once
// Whether a program of this product has a display to show its windows on. Qt's window system integration
// ends the process with an abort when it cannot connect to its display (no X server at DISPLAY, a server
// stopped during the start), and waits for ever on a server that takes the connection and never answers
// (a stopped server, a stand-in that only listens). A program asks here before it builds its application
// object, and ends as one that cannot start when it has no display.

#include <QString>

namespace ZYX_zox2 {

// How long an X server may take to answer a new connection. A live server answers at once, also a remote
// one over a slow link; one that has not answered by then is stopped or no X server.
constexpr int kDisplayAnswerMs = 15000;

// Why this program has no display, empty when it has one. Asks as Qt will: the platforms of "-platform" or
// QT_QPA_PLATFORM (a list separated by ";" is tried in order) or Qt's default; an X11 platform connects to
// the display of "-display" or DISPLAY, and that display must answer within kDisplayAnswerMs. A platform
// other than X11 is taken to have its display: Qt's own start tells.
QString missingDisplayReason(int argc, char** argv);

} // namespace ZYX_zox2
