Rerazorulation input file (6.0) map=ÿ
Sand lizard on heath: the template of the heath landscape
Three stages: juveniles, subadults and adults; scramble density dependence.
The landscape tool replaces the population by one per heath patch (heath.json).


1000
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
LO


years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
Heath,10.000,20.000,500,LO,1.2,800,40,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Migration
TRUE
0.200,300.00000,1.00000,1500.00000
Correlation
TRUE
0.800,4000.00000,1.00000
1 type(s) of stage matrix
default
1.000000
1.000000
0
0.000000000 0.450000000 1.200000000 
0.350000000 0.000000000 0.000000000 
0.000000000 0.550000000 0.800000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.050000000 0.120000000 
0.040000000 0.000000000 0.000000000 
0.000000000 0.050000000 0.060000000 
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
250 100 150 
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
