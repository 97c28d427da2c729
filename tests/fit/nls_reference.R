# R's nls on a table of initial rates, for comparison with lorimel-fit: prints one line per
# constant, "NAME ESTIMATE SE", then "rss", "aicc" and "bic", each with its value.
# Rscript nls_reference.R TABLE michaelis_menten|ordered_bi_bi
arguments <- commandArgs(trailingOnly = TRUE)
data <- read.csv(arguments[1], comment.char = "#", strip.white = TRUE)
weights <- if ("sd" %in% names(data)) 1 / data$sd^2 else rep(1, nrow(data))
fit <- switch(arguments[2],
  michaelis_menten = nls(v ~ V1 * S / (K_S + S), data = data, weights = weights,
                         start = list(V1 = max(data$v), K_S = median(data$S))),
  ordered_bi_bi = nls(v ~ V1 * A * B / (K_iA * K_B + K_B * A + K_A * B + A * B), data = data,
                      weights = weights,
                      start = list(V1 = max(data$v), K_A = median(data$A), K_B = median(data$B),
                                   K_iA = median(data$A))),
  stop("unknown model"))
coefficients <- summary(fit)$coefficients
for (name in rownames(coefficients))
  cat(name, sprintf("%.17g", coefficients[name, "Estimate"]),
      sprintf("%.17g", coefficients[name, "Std. Error"]), "\n")
n <- nrow(data)
k <- length(coef(fit)) + 1
cat("rss", sprintf("%.17g", sum(weights * residuals(fit)^2)), "\n")
cat("aicc", sprintf("%.17g", AIC(fit) + 2 * k * (k + 1) / (n - k - 1)), "\n")
cat("bic", sprintf("%.17g", BIC(fit)), "\n")
