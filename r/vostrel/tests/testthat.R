library(testthat)
library(vostrel)

test_check("vostrel")
