Rerazorulation input file (6.0) map=ÿ
Stage matrix 2 given by multipliers
Matrix "poor" is matrix "good" with survivals times 0.8 and fecundities times 0.5.
Seedlings are excluded from the totals and do not count for density dependence.


300
100
TRUE
3 FALSE


Local

not spread
0.0000
0.0000,0.0000,0.0000,0.0000


Local

not spread
0.0000
0.0000,0.0000,0.0000,0.0000
False,Zero
survival rates
Normal,PoolVar
0.000000
assume dead
2 (F and S correlated)
No
SelectedStages
No
CE

1
years
OnlyFemale
1
Monogamous
2.0
2.0
0.1000
5
Ridge,0.000,0.000,1000,CE,,1500,,,,,1,0,TRUE,1,1,1,10,1,0,1,,0,0,1.0,1,1,
Valley,3.500,2.250,800,CE,,1200,,,,,1,0,TRUE,2,1,1,10,1,0,2,,0,0,1.0,1,1,
Burn,7.000,1.000,300,CE,,900,,,,,1,0,TRUE,3,1,1,10,1,0,2,,0,0,1.0,1,1,
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0, 0,
 0, 0, 0,
 0, 0, 0,
Correlation
FALSE
0.000,0.00000,0.00000
 1,
 0, 1,
 0, 0, 1,
3 type(s) of stage matrix
good
1.000000
1.000000
0
0.000000000 0.000000000 12.000000000 
0.050000000 0.600000000 0.000000000 
0.000000000 0.300000000 0.970000000 
poor
0.800000
0.500000
1
recovery
1.000000
1.000000
0
0.000000000 0.000000000 15.000000000 
0.060000000 0.650000000 0.000000000 
0.000000000 0.300000000 0.980000000 
2 type(s) of st.dev. matrix
low
0.000000000 0.000000000 1.200000000 
0.010000000 0.050000000 0.000000000 
0.000000000 0.030000000 0.010000000 
high
0.000000000 0.000000000 3.000000000 
0.020000000 0.100000000 0.000000000 
0.000000000 0.060000000 0.020000000 
Constraints Matrix
0.000000 0.000000 0.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 0.500000 0.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
700.5 199.5 100.0 
500.0 200.0 100.0 
200.0 60.0 40.0 
Seedling
0.1
TRUE
FALSE
1.0
Sapling
2.5
FALSE
TRUE
1.0
Tree
40
FALSE
TRUE
0.9
0 (pop mgmnt)
100.0
5000.5
1
-End of file-
