/*
 * Packs session state into flat rows of doubles and writes the menu's best runs as JSON. Position
 * alone gives a number its meaning, so the order of the pushes must stay in step with the field
 * counts in the header. Both flatten functions replace whatever the caller's vector held.
 */
#include "wasm/run_facts.h"

#include "kinds/kinds.h"

namespace ritmo {
namespace {

double flag(bool on) {
  return on ? 1 : 0;
}

}  // namespace

std::uint64_t attempt_now(const PlaySession& session) {
  const auto level = session.progress().find(session.level());
  // A level with no progress entry also counts as 0, and the iterator is read only once both cases
  // are ruled out.
  return session.level().empty() || level == session.progress().end() ? 0 : level->second.attempts;
}

void flatten_run(const PlaySession& session, std::vector<double>& out) {
  const World& world = session.world();
  const auto level = session.progress().find(session.level());
  const double best = level == session.progress().end() ? 0 : level->second.best_percent;
  const std::vector<CheckpointMark> marks = session.checkpoints();
  out.clear();
  out.reserve(kRunFields + kCheckpointFields * marks.size());
  out.insert(out.end(), {static_cast<double>(attempt_now(session)), session.run_share(),
                         flag(session.practice()), static_cast<double>(session.run_frame()),
                         flag(world.count(id(Kind::O_MUERTE_01)) > 0), best,
                         static_cast<double>(marks.size())});
  // With a mark placed at scroll 1000 and the level now at 1400, the column is 320 + 1000 - 1400 =
  // -80, left of the view.
  for (const CheckpointMark& m : marks)
    out.insert(out.end(),
               {static_cast<double>(m.run_frame), kAvatarColumn + m.scrolled - session.scrolled()});
}

void flatten_news(const SessionNews& news, std::vector<double>& out) {
  out.assign({flag(news.level_complete), flag(news.new_best), flag(news.checkpoint_placed),
              flag(news.returned), news.resume_seconds});
}

std::string bests_json(const std::vector<ButtonBest>& bests, JsonLine& line) {
  // The writer is shared between calls, so old text is dropped first and the result is returned as
  // a copy.
  line.clear();
  line.begin_array();
  for (const ButtonBest& b : bests) {
    line.begin_object();
    line.key("left").number(b.button.left).key("top").number(b.button.top);
    line.key("right").number(b.button.right).key("bottom").number(b.button.bottom);
    line.key("text").string(b.text).key("won").boolean(b.won);
    line.end_object();
  }
  line.end_array();
  return std::string(line.text());
}

}  // namespace ritmo
