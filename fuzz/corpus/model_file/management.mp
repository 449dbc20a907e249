Rerazorulation input file (6.0) map=ÿ
Harvest, introduction and translocation
Adults are harvested in Source, juveniles introduced into Refuge, and individuals moved from Source to Sink.



500
50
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
CE


years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
Source,0.000,0.000,400,CE,,500,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Sink,5.000,5.000,100,CE,,300,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Refuge,20.000,0.000,50,CE,,200,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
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
1 type(s) of stage matrix
default
1.000000
1.000000
0
0.000000000 1.800000000 
0.350000000 0.800000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.300000000 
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
150 250 
40 60 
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
4 (pop mgmnt)
1 0   1   1   5  50   5 0 1 0 0.1000  2  2 2 0 300 0 0.0000 0 0 2 0
1 1   3   3   1  10   3 1 0 20 0.0000  1  1 1 100 100 0 0.0000 0 0 0 0
1 2   1   2  10  40  10 0 0 15 0.0000  1  2 3 150 250 1 0.0000 0 0 0 0
0 0   2   2   1  50   1 0 1 0 0.0500  1  2 4 0 0 0 0.2000 100 300 0 1
10.0
0.0
1
-End of file-
