// GNOME's inhibitors: programs ask gnome-session (org.gnome.SessionManager) to
// keep the session from going idle, as video players and presentations do. The
// launcher asks it, when the idle time is up, whether the session may go idle; a
// session without gnome-session never holds it back.
#pragma once

// True while some program holds GNOME's idle inhibitor.
bool GnomeIdleInhibited();
