Rerazorulation input file (2.2) map=
Version 2.2 model




100
25
FALSE
2 TRUE
Flood
0.03
Local
Abundances
Frost
0.01
Correlated
Vital Rates
fecundities
Lognormal,PoolVar
0.050000
assume dead
2 (F and S correlated)
Pond,0.000,0.000,60,EX,,100,,,,,0.5,0.03,TRUE,1,1,1,5,0.8,0.01,1
Creek,3.000,4.000,40,CE,,80,,,,,0.5,0.03,TRUE,1,1,1,5,0.8,0.01,1
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0.02000,
 0.02000, 0,
Correlation
TRUE
0.500,50.00000,1.00000
1 type(s) of stage matrix
default
1.000000
1.000000
0
0.000000000 1.000000000 
0.500000000 0.700000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.100000000 
0.050000000 0.050000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
0.500000 0.500000 
1.000000 1.000000 
0.900000 0.900000 
0.800000 0.800000 
20 40 
10 30 
Tadpole
0.01
TRUE
Frog
0.05
FALSE
1 (pop mgmnt)
1 0   1   1   1  25   1 0 0 5 0.0000  2  2 0 7
10.0
0.0
1
-End of file-
