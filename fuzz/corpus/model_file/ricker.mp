Rerazorulation input file (6.0) map=ÿ
Theta-Ricker density dependence from a user library
Density dependence is computed by ricker.so, built from ricker.c beside this file.
Lowland: classic Ricker (theta 1); Upland: theta 2.5, lambda never below 0.5.


200
50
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
all vital rates
Lognormal,0
0.000000
count in total
1 (F, S, K correlated)
No
AllStages
No
UD
ricker.so

years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
Lowland,0.000,0.000,300,UD,1.6,600,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,1.00,0.000
Upland,8.000,5.000,120,UD,1.6,250,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,2.50,0.500
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0,
 0, 0,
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
0.000000000 0.500000000 1.400000000 
0.400000000 0.000000000 0.000000000 
0.000000000 0.600000000 0.800000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.050000000 0.140000000 
0.040000000 0.000000000 0.000000000 
0.000000000 0.060000000 0.080000000 
Constraints Matrix
0.000000 0.000000 0.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
1.000000 1.000000 1.000000 
150 60 90 
60 24 36 
Juvenile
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
20.0
0.0
1
-End of file-
