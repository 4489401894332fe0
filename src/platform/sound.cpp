#include "platform/sound.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdlinput.h"
#include "platform/timer.h"

namespace {

constexpr int kSampleRate = 22050;
constexpr int16_t kAmplitude = 6000;

enum SpeakerState { kUntried, kOpen, kSilent };
SpeakerState speaker = kUntried;
SDL_AudioDeviceID device = 0;

bool PathPresent(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A sound server or a playback device the audio library can reach. Without
// one, opening audio only makes the ALSA library complain on stderr.
bool SoundDevicePresent() {
    if (std::getenv("PULSE_SERVER"))
        return true;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = runtime;
        if (PathPresent(dir + "/pulse/native") || PathPresent(dir + "/pipewire-0"))
            return true;
    }
    glob_t found;
    bool any = glob("/dev/snd/pcmC*D*p", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

bool Wanted() {
    const char *headless = std::getenv("MAVO_HEADLESS");
    if (headless && std::strcmp(headless, "0") != 0 && *headless)
        return false;
    const char *driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver) {
        if (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk"))
            return false;
        return true; // the user chose a driver; trust it
    }
    return SoundDevicePresent();
}

// Opens the device with stderr pointed at /dev/null: some audio back ends
// print their own diagnostics while probing.
void OpenSpeaker() {
    speaker = kSilent;
    if (!Wanted())
        return;
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0)
        dup2(null, 2);
    if (InitSdlSubsystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want, have;
        SDL_zero(want);
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device) {
            SDL_PauseAudioDevice(device, 0);
            speaker = kOpen;
        } else {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (null >= 0)
        close(null);
    if (speaker == kOpen)
        std::atexit(CloseSpeaker);
}

} // namespace

bool SpeakerAvailable() {
    if (speaker == kUntried)
        OpenSpeaker();
    return speaker == kOpen;
}

void SpeakerTone(int frequency, int milliseconds) {
    if (milliseconds <= 0 || !SpeakerAvailable())
        return;
    int count = static_cast<int>(static_cast<int64_t>(kSampleRate) * milliseconds / 1000);
    std::vector<int16_t> samples(static_cast<size_t>(count), 0);
    if (frequency > 0 && frequency < kSampleRate / 2) {
        // A square wave: the sign flips every half period.
        for (int i = 0; i < count; i++) {
            int64_t phase = static_cast<int64_t>(i) * frequency * 2 / kSampleRate;
            samples[static_cast<size_t>(i)] = (phase & 1) ? -kAmplitude : kAmplitude;
        }
    }
    SDL_ClearQueuedAudio(device);
    SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    DelayMs(milliseconds);
    // Let the last buffer drain rather than cut the tone short.
    for (int i = 0; i < 10 && SDL_GetQueuedAudioSize(device) > 0; i++)
        DelayMs(5);
    SDL_ClearQueuedAudio(device);
}

void CloseSpeaker() {
    if (speaker == kOpen) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }
    speaker = kSilent;
}
