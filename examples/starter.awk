# A starter awk tool: draws a line from each indicated point to the next,
# in the colour its option gives ("/C5"; 1 when none).
#
#   awk -f starter.awk [/Cn] JWC_TEMP.TXT       (what prints is the command file)
#   jww-run --points "0,0 100,0 100,50" --interpreter "awk -f" --stdout starter.awk /C5
#
# The host runs a script with its options first and the exchange file
# last. awk takes every argument for a file to read: BEGIN reads the
# options from ARGV and removes them there, so that only the exchange file
# is read.
BEGIN {
    colour = 1
    for (i = 1; i < ARGC - 1; i++) {
        if (ARGV[i] ~ /^\/[Cc][0-9]+$/)
            colour = substr(ARGV[i], 3) + 0
        delete ARGV[i]
    }
}
# The host's file ends its lines with CR LF; awk off Windows keeps the CR.
{ sub(/\r$/, "") }
# Indicated points: "hp1 x y", "hp2 x y" ...
/^hp[0-9]+ / { n = substr($1, 3) + 0; x[n] = $2; y[n] = $3; if (n > last) last = n }
END {
    # Nothing to draw: hq, the host takes the file as accepted.
    if (last < 2) { print "hq"; exit 0 }
    print "lc" colour
    for (k = 1; k < last; k++)
        print x[k], y[k], x[k + 1], y[k + 1]
}
