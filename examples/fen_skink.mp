Rerazorulation input file (6.0) map=ÿ
Fen skink: two fens, floods and collecting
An invented lizard of two wetland reserves, for the tutorial of the user guide.
Stages: juveniles (first year), subadults (second year), adults.
Post-breeding census; females only; time step one year.

1000
50
TRUE
3 FALSE
Flood

Local
Abundances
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
0.000000
count in total
1 (F, S, K correlated)
No
AllStages
No
BH

1
years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
North Fen,0.000,0.000,300,EX,1.15,400,40,,,,1,0.05,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
South Fen,3.000,1.500,150,EX,1.15,250,25,,,,1,0.05,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0.03000,
 0.05000, 0,
Correlation
FALSE
0.000,0.00000,0.00000
 0,
 0.60000, 0,
1 type(s) of stage matrix
Fen skink
1.000000
1.000000
0
0.000000000 0.450000000 1.100000000 
0.400000000 0.000000000 0.000000000 
0.000000000 0.550000000 0.780000000 
1 type(s) of st.dev. matrix
Skink SD
0.000000000 0.090000000 0.220000000 
0.060000000 0.000000000 0.000000000 
0.000000000 0.070000000 0.050000000 
Constraints Matrix
0.000000 0.000000 0.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
0.000000 1.000000 0.300000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
0.500000 0.700000 0.800000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
150 70 80 
75 35 40 
Juvenile
1.0
FALSE
TRUE
0.0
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
1 (pop mgmnt)
1 0   1   1   1  50   1 0 1 0 0.1000  3  3 0 0 0 0 0.0000 0 0 0 0
150.0
0.0
1
-End of file-
