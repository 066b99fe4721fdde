#include "sim/frame_report.h"

#include "runtime/color.h"

namespace ritmo {
namespace {

void write_event(const Ruleset& rules, const Event& event, JsonLine& line) {
  line.begin_object().key("event");
  switch (event.type) {
    case EventType::RoomStart:
      line.string("room_start").key("room").string(event.room);
      break;
    case EventType::Advert:
      line.string("advert");
      break;
    case EventType::SoundPlay:
      line.string("sound_play").key("sound").string(rules.sound(event.sound).name);
      line.key("loop").boolean(event.loop);
      break;
    case EventType::SoundStop:
      line.string("sound_stop").key("sound").string(rules.sound(event.sound).name);
      break;
    case EventType::GameRestart:
      line.string("game_restart");
      break;
    case EventType::Quit:
      line.string("quit");
      break;
    case EventType::LevelComplete:
      line.string("level_complete").key("room").string(event.room);
      break;
  }
  line.end_object();
}

void write_instance(const World& world, const Instance& in, JsonLine& line) {
  const Ruleset& rules = world.rules();
  line.begin_object();
  line.key("id").integer(in.id);
  line.key("kind").string(rules.kind(in.kind).name);
  line.key("x").number(in.x());
  line.key("y").number(in.y());
  line.key("hspeed").number(in.hspeed);
  line.key("vspeed").number(in.vspeed);
  line.key("gravity").number(in.gravity);
  line.key("gravity_direction").number(in.gravity_direction);
  line.key("image");
  if (in.look.image == kNoImage)
    line.null();
  else
    line.string(rules.image(in.look.image).name);
  line.key("image_index").number(in.look.index);
  line.key("tint").string(to_hex(in.look.tint));
  const Box box = world.box_of(in);
  line.key("bbox").begin_array();
  line.number(box.left).number(box.top).number(box.right).number(box.bottom);
  line.end_array();
  line.end_object();
}

}  // namespace

void write_frame_report(const World& world, const KindSet& traced, JsonLine& line) {
  line.clear();
  line.begin_object();
  line.key("frame").integer(world.frame());
  line.key("room").string(world.room_name());
  line.key("reloj").number(world.reloj);
  line.key("look").begin_object();
  line.key("background_color").string(to_hex(world.look().background_color));
  line.key("background_image").number(world.look().background_image);
  line.end_object();
  line.key("events").begin_array();
  for (const Event& event : world.events()) write_event(world.rules(), event, line);
  line.end_array();
  line.key("instances").begin_array();
  for (const Instance& in : world.instances())
    if (in.alive && traced.test(in.kind)) write_instance(world, in, line);
  line.end_array();
  line.end_object();
}

}  // namespace ritmo
