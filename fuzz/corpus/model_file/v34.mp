Rerazorulation input file (3.4) map=BAY.MAP
Version 3.4 model
Written by hand from the format of version 3.4



250
40
TRUE
2 FALSE
Fire
0.05
Correlated
Vital Rates
carried by dispersers
0.2500
0.5000,12.0000,1.0000,30.0000
Storm
0.1
Regional
Abundances,Carrying Capacities
not spread
0.0000
0.0000,0.1000,0.0000,0.0000
True,MaxNegative
survival rates
Normal,NegSurvCorr
0.150000
don't count
3 (F, S, K uncorrelated)
Yes
FecundityWeighted
Yes
CE

2
months
AllIndividuals
1
Polyandrous
3.0
-1.0
0.0500
Bay,1.500,2.500,120,LA,1.5,300,20,5,,0.1,0.5,0.02,TRUE,1,0.9,0.95,8,1,0.1,1,60,2,5,
Cove,4.000,6.000,80,LO,1.3,200,,,,,1,0,FALSE,1,1,1,0,1,0,1,,0,0,
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0.10000,
 0.05000, 0,
Correlation
FALSE
0.000,0.00000,0.00000
 1,
 0.70000, 1,
1 type(s) of stage matrix
main
1.000000
1.000000
0
0.000000000 1.200000000 
0.400000000 0.800000000 
1 type(s) of st.dev. matrix
main sd
0.000000000 0.100000000 
0.050000000 0.050000000 
Constraints Matrix
0.000000 0.000000 
1.000000 0.300000 
0.500000 1.000000 
0.800000 0.800000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
0.600000 0.900000 
50 70 
30 50 
Young
0.5
FALSE
FALSE
0.5
Old
2.0
TRUE
TRUE
1.0
1 (pop mgmnt)
1 2   1   2   3  20   2 1 0 12 0.0000  1  2 3 40 90
25.0
500.0
1
-End of file-
