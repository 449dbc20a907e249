Rerazorulation input file (0.3) map=
Version 0.3 model




10
5
TRUE
1
0.2
S
F
N
Only,0.000,0.000,10,EX,,10,,,,,0.5,TRUE
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0,
Correlation
FALSE
0.000,0.00000,0.00000
 1,
1.100000000 
0.100000000 
1.000000 
10 
0.0
0.0
1
-End of file-
