/*
 * Looks over the placements of a room in separate passes, each adding its findings to one shared
 * list. The passes only read the room and do not depend on each other, so their order decides
 * nothing but the order of the warnings. Most of them compare the extents of objects, while the
 * track and reachability passes also need the level's scroll and are skipped without it. The small
 * helpers at the top sort kinds into groups by looking them up in the game's tables, so a kind
 * added to a table is covered here too.
 */
#include "app/room_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "app/level_scroll.h"
#include "game/game_rules.h"
#include "kinds/groups.h"
#include "player/form_table.h"
#include "playfield/speed_triggers.h"
#include "triggers/portals.h"

namespace ritmo {
namespace {

// Uses the stream's default form of six significant digits without trailing zeros: 30.0 gives "30"
// and 12.5 gives "12.5".
std::string number_text(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

// A warning's place: the source line when the room knows it, else where the object stands.
std::string place_of(const Placement& p) {
  if (!p.source.empty()) return object_place(p);
  return object_place(p) + " at " + number_text(p.x) + "," + number_text(p.y);
}

std::string kind_name(const Placement& p, const Ruleset& rules) {
  return rules.kind(p.kind).name;
}

template <std::size_t N>
bool is_one_of(KindId kind, const std::array<Kind, N>& kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [kind](Kind k) { return id(k) == kind; });
}

bool is_portal(KindId k) {
  return std::any_of(kPortals.begin(), kPortals.end(),
                     [k](const Portal& p) { return id(p.portal) == k; });
}

// Gives the table's own entry, or null when the kind is no speed trigger, so the result serves
// both as a test and to read the direction.
const SpeedTrigger* speed_trigger(KindId k) {
  for (const SpeedTrigger& t : kSpeedTriggers)
    if (id(t.kind) == k) return &t;
  return nullptr;
}

// Kinds that do something when they meet the avatar, and so must be brought to it.
bool meets_the_avatar(KindId k) {
  return is_hazard(k) || is_portal(k) || speed_trigger(k) || is_one_of(k, kPads) ||
         k == id(Kind::NEXT_LEVEL_FINAL);
}

bool scrolls(KindId k) {
  return is_one_of(k, kScrolling);
}

// The form the avatar has as it reaches `x` on a level that scrolls one way: the start
// marker's, then each portal's, in order along the level.
std::optional<Kind> form_at(const RoomLayout& room, double x) {
  std::optional<Kind> form;
  // Remembers where the portal now in force stands. The placements need not be sorted: with
  // portals at 900 and 400, listed in that order, the one at 400 is passed over as lying before
  // 900. Of two at the same x, the later in the list wins.
  double given_at = -1;
  for (const Placement& p : room.placements) {
    if (p.x > x || p.x < given_at) continue;
    // A start marker counts only while no form is known, so it never overrides a portal already
    // found, and the first marker wins over later ones.
    for (const StartMarker& m : kStartMarkers)
      if (id(m.marker) == p.kind && !form) form = m.form;
    for (const Portal& portal : kPortals)
      if (id(portal.portal) == p.kind) form = portal.form, given_at = p.x;
  }
  return form;
}

// Forms that clear hazards by jumping; the flying forms pass rows of them in their corridors.
bool jumps(std::optional<Kind> form) {
  // An unknown form counts as not jumping, so a row of hazards met before any marker or portal
  // gives no warning. So does a form that is missing from kPulledForms.
  return form && std::any_of(kPulledForms.begin(), kPulledForms.end(), [form](const PulledForm& f) {
           return f.form == *form && f.jump_from != JumpFrom::Nowhere;
         });
}

void long_hazard_runs(const RoomLayout& room, const Ruleset& rules, std::vector<RoomWarning>& out) {
  // Rows by their top edge, each in order along the level.
  std::map<double, std::vector<const Placement*>> rows;
  // The key is the exact y, so hazards whose tops differ by even a fraction of a pixel fall into
  // different rows.
  for (const Placement& p : room.placements)
    if (is_hazard(p.kind)) rows[p.y].push_back(&p);
  for (auto& [y, row] : rows) {
    std::sort(row.begin(), row.end(),
              [](const Placement* a, const Placement* b) { return a->x < b->x; });
    // Cuts the row into runs without a gap. Hazards with edges from 0 to 32, 32 to 64 and 64 to 96
    // form one run, since touching counts as joined; one at 100 starts the next.
    for (std::size_t first = 0; first < row.size();) {
      std::size_t end = first + 1;
      // Holds the furthest right edge so far, not that of the last hazard: a wide one may reach
      // past narrower ones that start after it.
      double reach = extent_of(*row[first]).right;
      while (end < row.size() && row[end]->x <= reach)
        reach = std::max(reach, extent_of(*row[end++]).right);
      const std::size_t count = end - first;
      // A run of exactly kLongHazardRun is already reported. The form is the one the avatar has
      // where the run begins.
      if (count >= static_cast<std::size_t>(kLongHazardRun) &&
          jumps(form_at(room, row[first]->x))) {
        out.push_back({place_of(*row[first]),
                       std::to_string(count) + " hazards (" + kind_name(*row[first], rules) +
                           " first) in a row without a break, " +
                           number_text(reach - row[first]->x) + " pixels: no jump clears that"});
      }
      // The next run starts at the first hazard not taken, so no hazard is counted twice and the
      // loop moves on by at least one each time.
      first = end;
    }
  }
}

void outside_the_view(const RoomLayout& room, const Ruleset& rules, std::vector<RoomWarning>& out) {
  for (const Placement& p : room.placements) {
    // An object that only touches an edge is outside: in a view 600 high, a bottom at 0 or a top
    // at 600 is reported, while one pixel of overlap is enough to be left alone.
    const Extent e = extent_of(p);
    // Ground and walls often run on past the view's edge as one column, which is no fault.
    if ((e.bottom > 0 && e.top < room.height) || is_one_of(p.kind, kSolid)) continue;
    out.push_back({place_of(p), kind_name(p, rules) + " lies wholly " +
                                    (e.bottom <= 0 ? "above" : "below") + " the view (0 to " +
                                    std::to_string(room.height) +
                                    " pixels down), where the avatar never is"});
  }
}

// Returns the first level end in list order, as a pointer into the room's own placements.
// never_reached compares that address, so the room must not be copied or changed in between.
const Placement* level_end(const RoomLayout& room) {
  for (const Placement& p : room.placements)
    if (p.kind == id(Kind::NEXT_LEVEL_FINAL)) return &p;
  return nullptr;
}

void finish_far_from_track_end(const RoomLayout& room, const LevelScroll& scroll,
                               double track_seconds, std::vector<RoomWarning>& out) {
  const Placement* end = level_end(room);
  if (!end) return;
  // Empty when the scroll never brings the level end to the avatar, which is a warning of its own,
  // as there is no time to compare.
  const std::optional<std::uint64_t> frame = scroll.frame_at_avatar(end->x);
  const std::string track =
      "the track lasts " + number_text(std::round(track_seconds * 10) / 10) + " s";
  if (!frame) {
    out.push_back({place_of(*end), "the level end never reaches the avatar, and " + track});
    return;
  }
  const double seconds = static_cast<double>(*frame) / kFramesPerSecond;
  // Compares the unrounded times and lets the full slack pass: for a track of 90 s, an end at 80 s
  // or 100 s is fine and one at 100.5 s is reported. Only the message rounds to tenths.
  if (std::fabs(seconds - track_seconds) <= kFinishSlackSeconds) return;
  out.push_back({place_of(*end), "the level end reaches the avatar at " +
                                     number_text(std::round(seconds * 10) / 10) + " s, but " +
                                     track});
}

void overlapping_portals(const RoomLayout& room, const Ruleset& rules,
                         std::vector<RoomWarning>& out) {
  std::vector<const Placement*> portals;
  for (const Placement& p : room.placements)
    if (is_portal(p.kind)) portals.push_back(&p);
  for (std::size_t i = 0; i < portals.size(); ++i) {
    const Extent a = extent_of(*portals[i]);
    // Looks only at portals earlier in the list, so a pair is reported once, under the later of
    // the two.
    for (std::size_t j = 0; j < i; ++j) {
      const Extent b = extent_of(*portals[j]);
      // The comparisons are strict: portals that share just an edge do not overlap.
      if (!(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)) continue;
      out.push_back({place_of(*portals[i]), "portal " + kind_name(*portals[i], rules) +
                                                " overlaps " + kind_name(*portals[j], rules) +
                                                " (" + object_place(*portals[j]) +
                                                "): the avatar meets both at once"});
      // One warning for each portal is enough: three stacked on one spot give two warnings, the
      // second and third each naming the first.
      break;
    }
  }
}

// One speed trigger with a direction other than leftward is enough, wherever it stands in the
// level.
bool reverses(const RoomLayout& room) {
  return std::any_of(room.placements.begin(), room.placements.end(), [](const Placement& p) {
    const SpeedTrigger* t = speed_trigger(p.kind);
    return t && t->direction != kLeftward;
  });
}

// Scrolling objects that meet the avatar, placed behind it at the start (unless the level turns
// back, which can bring them) or past the level end, which stops the level first.
void never_reached(const RoomLayout& room, const Ruleset& rules, const Extent& column,
                   std::vector<RoomWarning>& out) {
  const Placement* end = level_end(room);
  const bool turns_back = reverses(room);
  for (const Placement& p : room.placements) {
    // Only the end that stops the level is exempt. A second one further along is judged like other
    // objects and reported as past the first.
    if (!meets_the_avatar(p.kind) || !scrolls(p.kind) || &p == end) continue;
    const Extent e = extent_of(p);
    // An object level with the avatar's column still counts as met; its right edge must be at or
    // before the column's left one. When the level turns back this test is dropped, but the one
    // against the level end still applies.
    if (!turns_back && e.right <= column.left) {
      out.push_back({place_of(p), kind_name(p, rules) +
                                      " lies behind the avatar from the start: the scroll "
                                      "carries it away"});
    } else if (end && e.left > end->x) {
      out.push_back(
          {place_of(p),
           kind_name(p, rules) + " lies past the level end: the level is over before it comes"});
    }
  }
}

}  // namespace

std::vector<RoomWarning> room_warnings(const RoomLayout& room, const Ruleset& rules,
                                       std::optional<double> track_seconds) {
  std::vector<RoomWarning> out;
  long_hazard_runs(room, rules, out);
  outside_the_view(room, rules, out);
  // Empty for a room whose scroll cannot be worked out. The checks that need it are then left out,
  // while the others still run.
  const std::optional<LevelScroll> scroll = LevelScroll::of(room);
  if (scroll && track_seconds) finish_far_from_track_end(room, *scroll, *track_seconds, out);
  overlapping_portals(room, rules, out);
  if (scroll) never_reached(room, rules, scroll->column(), out);
  return out;
}

bool is_hazard(KindId k) {
  return is_one_of(k, kHazards) || k == id(kLowSpike) || k == id(kAirHazard);
}

}  // namespace ritmo
