Rerazorulation input file (6.0) map=ÿ
Dispersal and correlation from distance functions
Rates fall with the distance between the populations: a * exp(-d^c / b) up to Dmax.



200
60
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
0.000000
count in total
1 (F, S, K correlated)
No
AllStages
No
BH


years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
A,0.000,0.000,100,BH,1.3,150,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
B,10.000,5.000,80,BH,1.3,120,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
C,25.000,0.000,60,BH,1.3,100,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
D,40.000,15.000,120,BH,1.3,200,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
E,70.000,10.000,50,BH,1.3,90,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Migration
TRUE
0.300,15.00000,1.00000,50.00000
Correlation
TRUE
0.800,200.00000,1.00000
1 type(s) of stage matrix
default
1.000000
1.000000
0
0.000000000 1.600000000 
0.300000000 0.700000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.250000000 
0.040000000 0.060000000 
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
40 60 
30 50 
20 40 
50 70 
20 30 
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
10.0
0.0
1
-End of file-
