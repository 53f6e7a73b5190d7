/*
 * Sound through the application's switches, volumes from the settings, and two music timers
 * counted down at the start of each frame. pauseMusicAfter arms the pause timer; when it runs out
 * the music pauses unless musicTimerHold is set. A running resume timer first unpauses music that
 * timer paused, then at zero sets the music order and volumes.
 */
#include "app/application.h"
#include "app/settings.h"
#include "sound/sound_manager.h"

namespace app {

// -1 when the matching switch (loops or effects) is off; otherwise the sound manager's result.
int Application::playSound(const char* name, bool loop) {
    if (loop) return loopsEnabled ? sound->playLoopedByName(name) : -1;
    return effectsEnabled ? sound->playByName(name) : -1;
}

void Application::setSoundEnabled(bool on) {
    effectsEnabled = loopsEnabled = on ? 1 : 0;
    sound->setLoopsEnabled(on);
    sound->setEffectsEnabled(on);
}

// Every tune plays at the player's volumes; the order is only checked for a real tune.
void Application::applyVolumes(int order) {
    if (order < 0) return;
    // The settings hold percentages: a music volume of 50 becomes 0.5.
    sound->setVolumes(theSettings.effectsVolume * 0.01f, theSettings.musicVolume * 0.01f);
}

void Application::musicCue(int order) {
    sound->setMusicOrder(order);
    applyVolumes(order);
}

int Application::musicOrder() { return sound->musicOrder(); }

void Application::pauseMusicAfter(float seconds, int resumeOrder) {
    musicPauseTimer = seconds;
    musicResumeOrder = resumeOrder;
}

bool Application::keyReleased(uint32_t key) { return input->keyState(int(key)) == InputState::kReleased; }

void Application::runMusicTimers() {
    if (musicPauseTimer > 0.0f) {
        musicPauseTimer -= float(frameSeconds);
        if (musicPauseTimer < 0.0f) {
            musicPauseTimer = 0.0f;
            if (!musicTimerHold) {
                sound->pauseMusic();
                musicPausedByTimer = true;
            }
        }
    }
    if (musicResumeTimer > 0.0f) {
        // Only music paused by the pause timer is unpaused here, once.
        if (musicPausedByTimer) {
            if (!musicTimerHold) sound->resumeMusic();
            musicPausedByTimer = false;
        }
        musicResumeTimer -= float(frameSeconds);
        if (musicResumeTimer <= 0.0f) {
            musicResumeTimer = 0.0f;
            // The title and high-score tunes start over from their first note.
            if (musicResumeOrder == modes::kOrderTitle || musicResumeOrder == modes::kOrderHighScoreEntry) {
                // Channel 0 is stopped and the tune started again, looped.
                sound->stop(0);
                playSound(kMusicPath, true);
            }
            sound->setMusicOrder(musicResumeOrder);
            applyVolumes(musicResumeOrder);
        }
    }
}

}  // namespace app
