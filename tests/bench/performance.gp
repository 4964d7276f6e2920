# The plot of docs/PERFORMANCE.md; report.py passes `data` (the folder of the .dat files) and `out`.
set terminal pngcairo size 1100,450 font "DejaVu Sans,10"
set output out
set multiplot layout 1,2
set grid
set key top left
set style data linespoints

set title "One log line appended, against the log's size"
set logscale x
set xlabel "lines in the log"
set ylabel "ms per line (median, bars: min to max)"
set yrange [0:*]
set xrange [700:140000]
plot data."/append-vantrel.dat" using 1:2:3:4 with yerrorlines title "Vantrel", \
     data."/append-bare.dat" using 1:2:3:4 with yerrorlines title "bare program"

unset logscale x
set title "One probe for notepad.exe, against the process count"
set xlabel "processes running"
set ylabel "ms per call (median, bars: min to max)"
set autoscale x
set xrange [0:*]
set yrange [0:*]
plot data."/probe-vantrel.dat" using 1:2:3:4 with yerrorlines title "ProcessExists", \
     data."/probe-bare.dat" using 1:2:3:4 with yerrorlines title "bare Toolhelp walk", \
     data."/probe-native.dat" using 1:2:3:4 with yerrorlines title "NtQuerySystemInformation walk"
unset multiplot
