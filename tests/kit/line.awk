# An awk tool as users write them: reads the indicated points of the
# exchange file (its last argument) and prints a line between the first two.
# The host's file ends its lines with CR LF: awk off Windows keeps the CR.
{ sub(/\r$/, "") }
/^hp1/ { x1 = $2; y1 = $3 }
/^hp2/ { x2 = $2; y2 = $3 }
END { print "lc2"; print x1, y1, x2, y2 }
