Rerazorulation input file (6.0) map=ÿ
Two catastrophes with per-stage effects
Drought: regional, reduces vital rates and carrying capacities.
Epidemic: local, reduces abundances by stage and spreads by vector.


1000
50
TRUE
3 FALSE
Drought
0.08
Regional
Vital Rates,Carrying Capacities
not spread
0.0000
0.0000,0.0000,0.0000,0.0000
Epidemic

Local
Abundances
spread by vector
0.0000
0.3000,10.0000,1.0000,40.0000
True,MaxPositive
all vital rates
Lognormal,0
0.000000
count in total
1 (F, S, K correlated)
No
AllStages
No
CE


years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
Lake,0.000,0.000,450,CE,,600,,,,,0.7,0,TRUE,1,1,1,,1,0.02,1,,4,0,1.0,1,1,
Marsh,8.000,6.000,300,CE,,400,,,,,0.7,0,TRUE,1,1,1,,1,0.03,1,,0,2,1.0,1,1,
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0.03000,
 0.03000, 0,
Correlation
FALSE
0.000,0.00000,0.00000
 1,
 0, 1,
1 type(s) of stage matrix
default
1.000000
1.000000
0
0.000000000 0.600000000 1.500000000 
0.300000000 0.000000000 0.000000000 
0.000000000 0.500000000 0.850000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.100000000 0.200000000 
0.050000000 0.000000000 0.000000000 
0.000000000 0.050000000 0.050000000 
Constraints Matrix
0.000000 0.000000 0.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
0.600000 0.600000 0.600000 
0.900000 0.900000 0.900000 
0.900000 0.900000 0.900000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
0.500000 0.700000 0.900000 
200 100 150 
120 80 100 
Young
1.0
FALSE
TRUE
1.0
Subadult
1.0
FALSE
TRUE
1.0
Adult
1.0
FALSE
TRUE
1.0
0 (pop mgmnt)
15.0
0.0
1
-End of file-
