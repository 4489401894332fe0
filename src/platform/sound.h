// The PC speaker: square-wave tones through the sound device. Without a
// sound device (or with MAVO_HEADLESS=1, or SDL_AUDIODRIVER=dummy) tones are
// silent and take no time.
#pragma once

// Sounds a tone of the frequency (Hz) for the length (ms) and returns when it
// has ended.
void SpeakerTone(int frequency, int milliseconds);
// True when tones reach a sound device.
bool SpeakerAvailable();
// Closes the sound device (also done at exit).
void CloseSpeaker();
