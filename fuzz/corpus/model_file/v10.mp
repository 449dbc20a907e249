Rerazorulation input file (1.0) map=
Version 1.0 model




50
20
TRUE
2 FALSE
0.1
Local
Abundances
all vital rates
Lognormal
Old,0.000,0.000,30,EX,,50,,,,,0.5,0.1,TRUE
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0,
Correlation
FALSE
0.000,0.00000,0.00000
 1,
0.000000000 2.000000000 
0.300000000 0.600000000 
0.000000000 0.200000000 
0.050000000 0.050000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
0.500000 0.500000 
10 20 
0.0
0.0
1
-End of file-
