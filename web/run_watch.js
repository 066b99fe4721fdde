// How a level is going, as the page shows and sounds it, the way the desktop's play loop does:
// from the session's news after each step, the effects to play, where the music resumes after a
// return to a checkpoint, and for a while a finish or a new best over the level.
import { Effect } from "./effects.js";

// How long a finish and a new best stay over the level, in steps.
const kFinishShownSteps = 75;
const kNewBestShownSteps = 45;
// The game's steps in a second.
const kStepsPerSecond = 30;
// The view's width, beyond which a checkpoint's marker is not drawn.
const kViewWidth = 1280;

export class RunWatch {
  constructor(core) {
    this.core = core;
    this.begin();
  }

  // A new game: nothing shown yet.
  begin() {
    this.run = this.core.run();
    this.finish = null; // { attempts, seconds, until (step) }
    this.bestUntil = 0;
    this.returns = []; // every return to a checkpoint: { runFrame, attempt, checkpoint }, for the page's tests
  }

  // After a step: { effects: names to play, resumeSeconds: null, or where the music resumes }.
  follow() {
    const before = this.run, news = this.core.news(), steps = this.core.steps();
    this.run = this.core.run();
    // What was shown over a level goes with it.
    if (this.run.level !== before.level) {
      this.finish = null;
      this.bestUntil = 0;
    }
    const effects = [];
    if (news.levelComplete) {
      effects.push(Effect.LevelComplete);
      // The attempt and the time of the run that won, which the step has just ended.
      this.finish = { attempts: before.attempt, seconds: before.runFrame / kStepsPerSecond, until: steps + kFinishShownSteps };
    }
    if (news.newBest) this.bestUntil = steps + kNewBestShownSteps;
    if (news.checkpointPlaced) effects.push(Effect.Checkpoint);
    // A death in practice goes back at once, so the dead avatar is never seen: the return is the death.
    if ((this.run.dead && !before.dead) || news.returned) effects.push(Effect.Death);
    if (news.returned)
      this.returns.push({ runFrame: this.run.runFrame, attempt: this.run.attempt,
        checkpoint: this.run.checkpoints.at(-1)?.runFrame ?? null });
    return { effects, resumeSeconds: news.returned ? news.resumeSeconds : null };
  }

  // The player left the finish for the run that has begun again: false when none was shown.
  dismissFinish() {
    if (!this.finishShown()) return false;
    this.finish = null;
    return true;
  }

  finishShown() {
    return this.finish !== null && this.finish.until > this.core.steps();
  }

  // What overlays.drawHud() draws now.
  hud() {
    const run = this.core.run(), steps = this.core.steps();
    const finish = this.finishShown() ? this.finish : null;
    return {
      attempt: run.attempt,
      share: run.share,
      practice: run.practice,
      checkpointX: run.checkpoints.map((c) => c.x).filter((x) => x >= 0 && x < kViewWidth),
      finish: finish && { attempts: finish.attempts, seconds: finish.seconds },
      newBest: this.bestUntil > steps ? run.best : null,
    };
  }
}
