Rerazorulation input file (6.0) map=ÿ
Temporal change files
Island takes its carrying capacity, vital rates, variability, dispersal and drought
probability and multiplier from the data files beside this model.


200
30
TRUE
2 FALSE
Drought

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
CE


years
OnlyFemale
1
Monogamous
2.0
2.0
0.0000
0
Island,0.000,0.000,300,CE,,400,,,ISLAND.KCH,,DROUGHT.MCH,DROUGHT.PCH,TRUE,1,ISLAND.FCH,ISLAND.SCH,,1,0,1,,0,0,ISLAND.DCH,ISLAND.VCH,ISLAND.VCH,
Mainland,30.000,0.000,600,CE,,900,,,,,0.8,0.05,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,
Migration
FALSE
0.000,0.00000,0.00000,0.00000
 0, 0.02000,
 0.05000, 0,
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
0.000000000 1.500000000 
0.300000000 0.750000000 
1 type(s) of st.dev. matrix
default
0.000000000 0.200000000 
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
120 180 
250 350 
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
5.0
0.0
1
-End of file-
