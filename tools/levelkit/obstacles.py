"""What each obstacle of a level asks of the player, for the timeline. The form the avatar has as
the obstacle reaches it decides: a cube jumps a row of spikes on the floor, a gravity ball flips
past it, a ship or an arrow steers past it."""

# What the forms ask, by the start marker or portal that gave the form.
JUMPERS = {"TELEP_NORMAL", "O_NORMALSITO", "TELEP_ANTINORMAL", "object176", "TELEP_ROBOT",
           "object149"}
FLIPPERS = {"object286", "O_BOLA_GRAVITY"}
STEERED = {"O_NAVESITA": "the ship", "Nave_oca_change": "the ship", "navelsita": "the cloud",
           "object226": "the cloud", "O_FLECHITA": "the arrow", "object170": "the arrow",
           "O_FLECHITA_ALREVEES_CHANGE_BIEN_CABRON": "the arrow", "TELEP__FLECHA": "the arrow",
           "object184": "the arrow", "tELEP_FLECHA_ALREVES_XD": "the arrow"}


def asks(given_by, what, on_floor):
    """What passing `what` (a hazard, 'gap' or 'pad') asks of the form `given_by` gave;
    `on_floor`: it stands on the floor's top, in the path of a form running there."""
    if given_by in STEERED:
        return f"steer {STEERED[given_by]} past"
    if given_by in FLIPPERS:
        return "flip past"
    if given_by not in JUMPERS:
        return "pass"
    if what == "pad":
        return "nothing: the pad throws the avatar"
    return "jump" if on_floor or what == "gap" else "pass under or over"


def press_asks(key, frames, tap_frames):
    """What a written press asks: a tap, or a hold of so many frames."""
    held = "a tap" if frames <= tap_frames else f"a hold of {frames:g} frames"
    return f"{held} of {key}"
