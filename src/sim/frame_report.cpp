/*
 * Writes the state of a world after a frame as one JSON object: frame and room first, then the
 * look, the events and the traced instances. write_frame_report opens and closes the outer object
 * and calls write_event and write_instance for the array elements. JsonLine places the commas, so
 * the code here has to follow each key with exactly one value and close brackets in the order they
 * were opened.
 */
#include "sim/frame_report.h"

#include "runtime/color.h"

namespace ritmo {
namespace {

// The report's keys, quoted when the program is built.
namespace key {
constexpr JsonKey background_color{"background_color"};
constexpr JsonKey background_image{"background_image"};
constexpr JsonKey bbox{"bbox"};
constexpr JsonKey event{"event"};
constexpr JsonKey events{"events"};
constexpr JsonKey frame{"frame"};
constexpr JsonKey gravity{"gravity"};
constexpr JsonKey gravity_direction{"gravity_direction"};
constexpr JsonKey hspeed{"hspeed"};
constexpr JsonKey id{"id"};
constexpr JsonKey image{"image"};
constexpr JsonKey image_index{"image_index"};
constexpr JsonKey instances{"instances"};
constexpr JsonKey kind{"kind"};
constexpr JsonKey look{"look"};
constexpr JsonKey loop{"loop"};
constexpr JsonKey reloj{"reloj"};
constexpr JsonKey room{"room"};
constexpr JsonKey sound{"sound"};
constexpr JsonKey tint{"tint"};
constexpr JsonKey vspeed{"vspeed"};
constexpr JsonKey x{"x"};
constexpr JsonKey y{"y"};
}  // namespace key

void write_event(const Ruleset& rules, const Event& event, JsonLine& line) {
  // The key is written before the switch, so each case must begin with the string that is its
  // value. A new event type needs a case here, or the key would be left without one.
  line.begin_object().key(key::event);
  switch (event.type) {
    case EventType::RoomStart:
      line.string("room_start").key(key::room).string(event.room);
      break;
    case EventType::Advert:
      line.string("advert");
      break;
    case EventType::SoundPlay:
      // The event carries a sound's id; the rules give the name that the report shows.
      line.string("sound_play").key(key::sound).string(rules.sound(event.sound).name);
      line.key(key::loop).boolean(event.loop);
      break;
    case EventType::SoundStop:
      line.string("sound_stop").key(key::sound).string(rules.sound(event.sound).name);
      break;
    case EventType::GameRestart:
      line.string("game_restart");
      break;
    case EventType::Quit:
      line.string("quit");
      break;
    case EventType::LevelComplete:
      line.string("level_complete").key(key::room).string(event.room);
      break;
  }
  line.end_object();
}

void write_instance(const World& world, const Instance& in, JsonLine& line) {
  const Ruleset& rules = world.rules();
  line.begin_object();
  line.key(key::id).integer(in.id);
  line.key(key::kind).string(rules.kind(in.kind).name);
  // number() writes a value that is not finite as null, so the line stays valid JSON even then.
  line.key(key::x).number(in.x());
  line.key(key::y).number(in.y());
  line.key(key::hspeed).number(in.hspeed);
  line.key(key::vspeed).number(in.vspeed);
  line.key(key::gravity).number(in.gravity);
  line.key(key::gravity_direction).number(in.gravity_direction);
  // The key is written for an instance without an image too, with null as its value, so that all
  // instances have the same keys.
  line.key(key::image);
  if (in.look.image == kNoImage)
    line.null();
  else
    line.string(rules.image(in.look.image).name);
  line.key(key::image_index).number(in.look.index);
  line.key(key::tint).string(to_hex(in.look.tint));
  // The box is asked of the world, not read from the instance, and goes out as left, top, right,
  // bottom.
  const Box box = world.box_of(in);
  line.key(key::bbox).begin_array();
  line.number(box.left).number(box.top).number(box.right).number(box.bottom);
  line.end_array();
  line.end_object();
}

}  // namespace

void write_frame_report(const World& world, const KindSet& traced, JsonLine& line) {
  line.clear();
  line.begin_object();
  // integer() keeps plain digits; number() would write frame 100000 as 1e+05.
  line.key(key::frame).integer(world.frame());
  line.key(key::room).string(world.room_name());
  line.key(key::reloj).number(world.reloj);
  line.key(key::look).begin_object();
  line.key(key::background_color).string(to_hex(world.look().background_color));
  // This image goes out as a number, unlike an instance's image, which is written by name.
  line.key(key::background_image).number(world.look().background_image);
  line.end_object();
  line.key(key::events).begin_array();
  // Events are not filtered by `traced`: a frame lists them all, even with no instance traced.
  for (const Event& event : world.events()) write_event(world.rules(), event, line);
  line.end_array();
  line.key(key::instances).begin_array();
  world.visit(traced, [&](const Instance& in) { write_instance(world, in, line); });
  line.end_array();
  line.end_object();
}

}  // namespace ritmo
