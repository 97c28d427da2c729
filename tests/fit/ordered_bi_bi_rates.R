# Makes ordered_bi_bi_rates.csv: initial rates of the ordered bi-bi without products,
# v = V1*A*B / (K_iA*K_B + K_B*A + K_A*B + A*B) with V1 = 12, K_A = 0.4, K_B = 1.5 and
# K_iA = 0.25, each with normal noise of sd 3% of v (R's default generator, seed 20261231).
# Rscript tests/fit/ordered_bi_bi_rates.R > tests/fit/ordered_bi_bi_rates.csv
set.seed(20261231)
grid <- expand.grid(A = c(0.1, 0.2, 0.5, 1, 2, 5), B = c(0.25, 0.5, 1, 2, 4, 8))
truth <- with(grid, 12 * A * B / (0.25 * 1.5 + 1.5 * A + 0.4 * B + A * B))
sd <- signif(0.03 * truth, 3)
v <- signif(truth + rnorm(length(truth), sd = sd), 6)
cat("# Simulated initial rates of the ordered bi-bi, made by tests/fit/ordered_bi_bi_rates.R.\n")
cat("A,B,v,sd\n")
write.table(data.frame(grid$A, grid$B, v, sd), sep = ",", row.names = FALSE, col.names = FALSE)
