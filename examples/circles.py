"""jww-circles in Python, over the jwwgaibu module: a circle and a text with
its coordinates at every indicated point, drawn with the host's current
attributes and text kind; the same bytes as the C++ example.

    python circles.py [RADIUS] [JWC_TEMP.TXT]

The exchange file is the one beside the script, or the last argument when
the host (or jww-run --interpreter) names it. A RADIUS that is no positive
number is refused."""
import sys

import jwwgaibu


def main(argv: list) -> int:
    args, path = jwwgaibu.split_exchange_argument(argv[1:])
    try:
        jg = jwwgaibu.Exchange.open(path)
    except jwwgaibu.FileError as e:
        print(f"circles.py: {e}", file=sys.stderr)
        return 1
    with jg:
        points = jg.indicated_points()
        # Nowhere to draw: the run is not accepted and the host's file stays.
        if not points:
            return 0
        r = 10.0
        if args:
            try:
                r = jwwgaibu.to_float(args[0])
            except jwwgaibu.NotNumberError:
                r = 0.0
            if not r > 0.0:
                print("circles.py: the radius is not a positive number", file=sys.stderr)
                return 1
        # The first command of each kind always writes: the host's attributes.
        jg.init()
        jg.current_attributes()
        cur = jg.current
        jg.text_kind(cur.mjs, cur.mjs_w, cur.mjs_h, cur.mjs_d, cur.mjs_c)
        jg.font("")  # the host's current font
        for p in points:
            jg.circle(p.x, p.y, r)
            # Beside the circle, written along the x axis (direction 1, 0).
            jg.text(p.x + r, p.y + r, 1, 0, f"{jwwgaibu.float_str(p.x)}, {jwwgaibu.float_str(p.y)}")
        try:
            jg.save()
        except jwwgaibu.FileError as e:
            print(f"circles.py: {e}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
