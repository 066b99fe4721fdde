#include "sim/frame_report.h"

#include "runtime/color.h"

namespace ritmo {
namespace {

void write_event(const Ruleset& rules, const Event& event, JsonLine& line) {
  line.begin_object().key(JsonKey{"event"});
  switch (event.type) {
    case EventType::RoomStart:
      line.string("room_start").key(JsonKey{"room"}).string(event.room);
      break;
    case EventType::Advert:
      line.string("advert");
      break;
    case EventType::SoundPlay:
      line.string("sound_play").key(JsonKey{"sound"}).string(rules.sound(event.sound).name);
      line.key(JsonKey{"loop"}).boolean(event.loop);
      break;
    case EventType::SoundStop:
      line.string("sound_stop").key(JsonKey{"sound"}).string(rules.sound(event.sound).name);
      break;
    case EventType::GameRestart:
      line.string("game_restart");
      break;
    case EventType::Quit:
      line.string("quit");
      break;
    case EventType::LevelComplete:
      line.string("level_complete").key(JsonKey{"room"}).string(event.room);
      break;
  }
  line.end_object();
}

void write_instance(const World& world, const Instance& in, JsonLine& line) {
  const Ruleset& rules = world.rules();
  line.begin_object();
  line.key(JsonKey{"id"}).integer(in.id);
  line.key(JsonKey{"kind"}).string(rules.kind(in.kind).name);
  line.key(JsonKey{"x"}).number(in.x());
  line.key(JsonKey{"y"}).number(in.y());
  line.key(JsonKey{"hspeed"}).number(in.hspeed);
  line.key(JsonKey{"vspeed"}).number(in.vspeed);
  line.key(JsonKey{"gravity"}).number(in.gravity);
  line.key(JsonKey{"gravity_direction"}).number(in.gravity_direction);
  line.key(JsonKey{"image"});
  if (in.look.image == kNoImage)
    line.null();
  else
    line.string(rules.image(in.look.image).name);
  line.key(JsonKey{"image_index"}).number(in.look.index);
  line.key(JsonKey{"tint"}).string(to_hex(in.look.tint));
  const Box box = world.box_of(in);
  line.key(JsonKey{"bbox"}).begin_array();
  line.number(box.left).number(box.top).number(box.right).number(box.bottom);
  line.end_array();
  line.end_object();
}

}  // namespace

void write_frame_report(const World& world, const KindSet& traced, JsonLine& line) {
  line.clear();
  line.begin_object();
  line.key(JsonKey{"frame"}).integer(world.frame());
  line.key(JsonKey{"room"}).string(world.room_name());
  line.key(JsonKey{"reloj"}).number(world.reloj);
  line.key(JsonKey{"look"}).begin_object();
  line.key(JsonKey{"background_color"}).string(to_hex(world.look().background_color));
  line.key(JsonKey{"background_image"}).number(world.look().background_image);
  line.end_object();
  line.key(JsonKey{"events"}).begin_array();
  for (const Event& event : world.events()) write_event(world.rules(), event, line);
  line.end_array();
  line.key(JsonKey{"instances"}).begin_array();
  world.visit(traced, [&](const Instance& in) { write_instance(world, in, line); });
  line.end_array();
  line.end_object();
}

}  // namespace ritmo
