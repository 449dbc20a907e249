Rerazorulation input file (6.0) map=ÿ
Four populations with dispersal and correlation matrices
Dispersal rates (row: target, column: source) and correlations are given as matrices.
The rate from West to South is tiny and is stored in exponent form.


500
100
TRUE
2 FALSE


Local

not spread
0.0000
0.0000,0.0000,0.0000,0.0000


Local

not spread
0.0000
0.0000,0.0000,0.0000,0.0000
False,Zero
all vital rates
Lognormal,0
0.100000
count in total
1 (F, S, K correlated)
Yes
AllStages
Yes
EX


years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
North,0.000,0.000,200,CE,,300,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
East,12.000,3.000,150,CE,,250,,,,,1,0,TRUE,1,1,1,,1,0,1,40,0,0,1.0,1,1,
South,4.000,-10.000,120,LO,1.1,200,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
West,-15.000,2.000,80,BH,1.2,150,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0.04000, 0.03000, 0.06000,
 0.05000, 0, 0.01500, 0,
 0.02000, 0.01000, 0, 2.0E-0008,
 0, 0, 0.00500, 0,
Correlation
FALSE
0.000,0.00000,0.00000
 1,
 0.60000, 1,
 0.40000, 0.50000, 1,
 0.20000, 0.10000, 0.30000, 1,
1 type(s) of stage matrix
default
1.000000
1.000000
0
0.300000000 1.400000000 
0.400000000 0.750000000 
1 type(s) of st.dev. matrix
default
0.050000000 0.200000000 
0.050000000 0.050000000 
Constraints Matrix
0.000000 0.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
1.000000 1.000000 
80 120 
60 90 
50 70 
30 50 
Juvenile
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
50.0
2000.0
1
-End of file-
