%
(vernier-plates plan: drilling programs for a two-plate vernier of 360 divisions)
(Plates of 18 and 40 holes)
(Pitch circle 150.000 mm, drill 3.000 mm)
(Work origin: X0 Y0 at the plate's centre; 0 deg on +Y, angles clockwise)
(Z0 on the top face; holes 6 mm deep, R plane 1 mm, safe height 5 mm, change height 50 mm, feed 100.0 mm/min)
G21 (millimetres)
(After every start of the spindle a dwell of 3 s, G4 P in seconds, brings it up to speed before the tool goes down)
G90 G94 G17 G98 (absolute, feed per minute, XY plane, back to the safe height after each hole)
G0 Z50.0000 (up to the change height, clear of the clamps)
(Program 1 of 2: Letter plate, 18 holes: drill 18)
(MSG,Letter plate, 18 holes: drill 18)
S1000 M3
G4 P3 (the spindle up to speed)
G0 Z5.0000
G81 X0.0000 Y75.0000 Z-6.0000 R1.0000 F100.0 (letter A, 0.0000 deg)
G81 X25.6515 Y70.4769 Z-6.0000 R1.0000 F100.0 (letter B, 20.0000 deg)
G81 X48.2091 Y57.4533 Z-6.0000 R1.0000 F100.0 (letter C, 40.0000 deg)
G81 X64.9519 Y37.5000 Z-6.0000 R1.0000 F100.0 (letter D, 60.0000 deg)
G81 X73.8606 Y13.0236 Z-6.0000 R1.0000 F100.0 (letter E, 80.0000 deg)
G81 X73.8606 Y-13.0236 Z-6.0000 R1.0000 F100.0 (letter F, 100.0000 deg)
G81 X64.9519 Y-37.5000 Z-6.0000 R1.0000 F100.0 (letter G, 120.0000 deg)
G81 X48.2091 Y-57.4533 Z-6.0000 R1.0000 F100.0 (letter H, 140.0000 deg)
G81 X25.6515 Y-70.4769 Z-6.0000 R1.0000 F100.0 (letter I, 160.0000 deg)
G81 X0.0000 Y-75.0000 Z-6.0000 R1.0000 F100.0 (letter J, 180.0000 deg)
G81 X-25.6515 Y-70.4769 Z-6.0000 R1.0000 F100.0 (letter K, 200.0000 deg)
G81 X-48.2091 Y-57.4533 Z-6.0000 R1.0000 F100.0 (letter L, 220.0000 deg)
G81 X-64.9519 Y-37.5000 Z-6.0000 R1.0000 F100.0 (letter M, 240.0000 deg)
G81 X-73.8606 Y-13.0236 Z-6.0000 R1.0000 F100.0 (letter N, 260.0000 deg)
G81 X-73.8606 Y13.0236 Z-6.0000 R1.0000 F100.0 (letter O, 280.0000 deg)
G81 X-64.9519 Y37.5000 Z-6.0000 R1.0000 F100.0 (letter P, 300.0000 deg)
G81 X-48.2091 Y57.4533 Z-6.0000 R1.0000 F100.0 (letter Q, 320.0000 deg)
G81 X-25.6515 Y70.4769 Z-6.0000 R1.0000 F100.0 (letter R, 340.0000 deg)
G80
G0 Z50.0000
M5
(Program 2 of 2: Number plate, 40 holes: drill 20)
(MSG,Letter plate done. Clamp the number plate, 40 holes, origin at its centre, then cycle start)
M0
S1000 M3
G4 P3 (the spindle up to speed)
G0 Z5.0000
G81 X0.0000 Y75.0000 Z-6.0000 R1.0000 F100.0 (number 1, 0.0000 deg)
G81 X11.7326 Y74.0766 Z-6.0000 R1.0000 F100.0 (number 2, 9.0000 deg)
G81 X23.1763 Y71.3292 Z-6.0000 R1.0000 F100.0 (number 3, 18.0000 deg)
G81 X34.0493 Y66.8255 Z-6.0000 R1.0000 F100.0 (number 4, 27.0000 deg)
G81 X44.0839 Y60.6763 Z-6.0000 R1.0000 F100.0 (number 5, 36.0000 deg)
G81 X53.0330 Y53.0330 Z-6.0000 R1.0000 F100.0 (number 6, 45.0000 deg)
G81 X60.6763 Y44.0839 Z-6.0000 R1.0000 F100.0 (number 7, 54.0000 deg)
G81 X66.8255 Y34.0493 Z-6.0000 R1.0000 F100.0 (number 8, 63.0000 deg)
G81 X71.3292 Y23.1763 Z-6.0000 R1.0000 F100.0 (number 9, 72.0000 deg)
G81 X74.0766 Y11.7326 Z-6.0000 R1.0000 F100.0 (number 10, 81.0000 deg)
G81 X75.0000 Y0.0000 Z-6.0000 R1.0000 F100.0 (number 11, 90.0000 deg)
G81 X74.0766 Y-11.7326 Z-6.0000 R1.0000 F100.0 (number 12, 99.0000 deg)
G81 X71.3292 Y-23.1763 Z-6.0000 R1.0000 F100.0 (number 13, 108.0000 deg)
G81 X66.8255 Y-34.0493 Z-6.0000 R1.0000 F100.0 (number 14, 117.0000 deg)
G81 X60.6763 Y-44.0839 Z-6.0000 R1.0000 F100.0 (number 15, 126.0000 deg)
G81 X53.0330 Y-53.0330 Z-6.0000 R1.0000 F100.0 (number 16, 135.0000 deg)
G81 X44.0839 Y-60.6763 Z-6.0000 R1.0000 F100.0 (number 17, 144.0000 deg)
G81 X34.0493 Y-66.8255 Z-6.0000 R1.0000 F100.0 (number 18, 153.0000 deg)
G81 X23.1763 Y-71.3292 Z-6.0000 R1.0000 F100.0 (number 19, 162.0000 deg)
G81 X11.7326 Y-74.0766 Z-6.0000 R1.0000 F100.0 (number 20, 171.0000 deg)
G80
G0 Z50.0000
M5
M30
%
