// The panel as an MPRIS media player on the user's session bus
// (org.mpris.MediaPlayer2.telvana), so desktop media keys, playerctl and
// phone remotes drive it: Next and Previous switch stations, Volume follows
// and sets the volume slider, PlayPause mutes and restores, Metadata names
// the station. Every request goes through the remote command set, so it
// does exactly what the panel's own key or control does.
#pragma once

namespace marvex {

// Connects to the session bus and takes the player's name; the message
// loop serves it from then on. Without a session bus (or with the name
// taken) it says so in one line on standard error and the panel runs on.
void start_mpris();
// Leaves the bus (at the end of the program).
void stop_mpris();
// The station or the volume changed: tells the bus's listeners.
void mpris_state_changed();

}  // namespace marvex
